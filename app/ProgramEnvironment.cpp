/*
 * Gathers the facts about user and program once and gives the command line and the window the same
 * request context and definition path, so both start from equal values.
 */
#include "app/ProgramEnvironment.h"

#include "app/DefinitionPlace.h"
#include "app/ProgramFacts.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "base/ProgramIdentity.h"
#include "base/RegionalSettings.h"
#include "base/Terminal.h"
#include "base/User.h"

TProgramEnvironment ProgramEnvironment() {
    TRequestContext request;
    request.now = LocalNow;
    request.userName = CurrentUserName();
    request.fileDescription = MORVELIN_FILE_DESCRIPTION;
    request.fileVersion = MORVELIN_FILE_VERSION;
    request.dateTimeFormat = UserDateTimeFormat();
    request.decimalSeparator = UserDecimalSeparator();
    const std::string definitionFile = ProgramDefinitionFile();

    TProgramEnvironment environment;
    TCliEnvironment& cli = environment.cli;
    cli.definitionFile = definitionFile;
    // Leaves the command line a usable name when the program's own is unknown.
    cli.programName = ProgramName().empty() ? "morvelin" : ProgramName();
    // The literals and macros join while compiling, so each macro used here must be a string
    // literal.
    cli.versionText = ToTerminalText(MORVELIN_PRODUCT_NAME " " MORVELIN_PRODUCT_VERSION
                                                           "\n" MORVELIN_FILE_DESCRIPTION
                                                           " " MORVELIN_FILE_VERSION);
    cli.requestContext = request;

    TWindowEnvironment& window = environment.window;
    window.definitionFile = definitionFile;
    // Installed with the program, beside it.
    window.helpPage = ProgramDir() + "help.html";
    window.productName = MORVELIN_PRODUCT_NAME;
    window.productVersion = MORVELIN_PRODUCT_VERSION;
    window.settingsOrganization = MORVELIN_COMPANY_NAME;
    window.folderSeparator = PathSeparator();
    window.previewFile = ProcessTemporaryFile("morvelin-preview", ".svg");
    // Moved only now, as the last use: the command line took its copy above, and swapping the two
    // would leave it an emptied context.
    window.requestContext = std::move(request);
    return environment;
}
