// When the definition check runs out of memory, a command goes on without its findings
// and says so. This program's operator new refuses allocations from a given size on, the
// size of the check's list of section lines for a file of many sections, and of nothing
// the reader or the scripts need for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "definitions/IniFile.h"
#include "tests/support/TempFolder.h"

namespace {

std::size_t gRefusedFrom = std::numeric_limits<std::size_t>::max();

struct TRun {
    int status;
    std::string out;
    std::string err;
};

TRun RunRefusing(std::size_t refusedFrom, std::vector<std::string> args) {
    args.insert(args.begin(), "morvelin");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    TCliEnvironment env;
    env.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
    std::ostringstream out, err;
    gRefusedFrom = refusedFrom;
    const int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err, env);
    gRefusedFrom = std::numeric_limits<std::size_t>::max();
    return {status, out.str(), err.str()};
}

TEST(CheckOutOfMemory, CommandsGoOnWithoutTheFindings) {
    const TTempFolder folder("check-memory");
    std::string text;
    constexpr std::size_t Sections = 20'000;
    for (std::size_t i = 0; i < Sections; ++i)
        text += "[S" + std::to_string(i) + "]\r\nXn=1\r\n";
    const std::string path = folder.Write("many-sections.ini", text);
    // Above every list the reader keeps for the file, below the check's list of sections.
    const std::size_t refused = Sections * sizeof(TIniSectionLine);
    ASSERT_GT(refused, text.size());
    const std::string warning = path +
                                ": warning: the findings were skipped: there was not enough memory "
                                "to check the definitions\n";

    const TRun grid =
        RunRefusing(refused, {"nrurval", "--section", "S7", "--definitions", path, "--stdout"});
    EXPECT_EQ(grid.status, 0);
    EXPECT_EQ(grid.err, warning);
    EXPECT_NE(grid.out.find("\r\nS11,\r\n"), std::string::npos) << grid.out;

    const TRun check = RunRefusing(refused, {"check", "--definitions", path});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, warning);

    const TRun enough =
        RunRefusing(std::numeric_limits<std::size_t>::max(), {"check", "--definitions", path});
    EXPECT_EQ(enough.status, 0);
}

} // namespace

// Allocation functions that refuse from gRefusedFrom bytes on.
void* operator new(std::size_t size) {
    if (size >= gRefusedFrom) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
