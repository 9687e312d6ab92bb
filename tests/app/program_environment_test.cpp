#include "app/ProgramEnvironment.h"

#include <string>

#include "app/DefinitionPlace.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/ProgramIdentity.h"
#include "base/User.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// An installed program keeps its definitions per user, in a folder made for it; one
// that was unpacked or built keeps them beside itself.
TEST(DefinitionPlace, InstalledAndUnpackedPrograms) {
    const TTempFolder folder("app");
    // A settings folder that does not exist yet: the program makes it.
    const std::string config = folder.File("config") + PathSeparator();
    struct TCase {
        const char* programDir;
        bool installed;
        std::string configFolder;
        std::string folder;
    };
    const TCase cases[] = {
        {"/opt/tools/morvelin/", false, config, "/opt/tools/morvelin/"},
        {"C:\\Tools\\", false, config, "C:\\Tools\\"},
        {"/usr/lib/morvelin/", true, "", "/usr/lib/morvelin/"},
        {"/usr/lib/morvelin/", true, config, config + "Norvalde" + PathSeparator()},
        {"C:\\Program Files\\Morvelin\\", true, config, config + "Norvalde" + PathSeparator()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DefinitionFolder(c.programDir, c.installed, c.configFolder, "Norvalde"), c.folder)
            << c.programDir << " " << c.installed << " " << c.configFolder;
    EXPECT_TRUE(DirectoryExists(config + "Norvalde"));
}

// Both front ends get the same facts, known when the program was built.
TEST(ProgramEnvironment, TheSameFactsForTheCommandLineAndTheWindow) {
    InitProgramIdentity();
    const TProgramEnvironment environment = ProgramEnvironment();
    const TCliEnvironment& cli = environment.cli;
    const TWindowEnvironment& window = environment.window;

    EXPECT_EQ(cli.versionText, "Morvelin 0.14\nAutoCAD script producer 0.14.0.10");
    EXPECT_EQ(cli.requestContext.fileDescription, "AutoCAD script producer");
    EXPECT_EQ(cli.requestContext.fileVersion, "0.14.0.10");
    EXPECT_EQ(cli.programName, ProgramName());
    EXPECT_EQ(window.productName, "Morvelin");
    EXPECT_EQ(window.productVersion, "0.14");
    EXPECT_EQ(window.settingsOrganization, "Norvalde");
    EXPECT_EQ(window.folderSeparator, PathSeparator());
    EXPECT_EQ(window.requestContext.fileDescription, cli.requestContext.fileDescription);
    EXPECT_EQ(window.requestContext.fileVersion, cli.requestContext.fileVersion);
    EXPECT_EQ(window.requestContext.userName, cli.requestContext.userName);
    EXPECT_EQ(window.requestContext.userName, CurrentUserName());
    EXPECT_EQ(window.requestContext.decimalSeparator, cli.requestContext.decimalSeparator);
    EXPECT_TRUE(window.requestContext.now && cli.requestContext.now);
    // A program that was built, not installed: its definition file beside it.
    EXPECT_EQ(cli.definitionFile, ProgramDir() + ProgramName() + ".ini");
    EXPECT_EQ(window.definitionFile, cli.definitionFile);
    EXPECT_EQ(window.helpPage, ProgramDir() + "help.html");
    ClearProgramIdentity();
}

} // namespace
