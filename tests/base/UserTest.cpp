/*
 * Checks the current user's name for length and the configuration folder for what it takes from
 * the environment. The folder test saves two variables, sets them anew for each case, calls
 * UserConfigFolder and puts the old values back at the end.
 */
#include "base/User.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/TempFolderTest.h"

namespace {

TEST(User, UserNameFitsTheWindowsLimit) {
    EXPECT_LE(CurrentUserName().size(), 255u);
}

#ifndef _WIN32

class UserFolders : public TTempFolderTest {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

// The user's configuration folder, from the environment as the desktop sets it.
TEST_F(UserFolders, UserConfigFolderFromTheEnvironment) {
    struct TEnvironment {
        const char* name;
        std::string saved;
        bool was;
    };
    // was tells a variable that was unset from one set to an empty text, so the last loop can
    // unset the one and restore the other.
    TEnvironment saved[] = {{"XDG_CONFIG_HOME", "", false}, {"HOME", "", false}};
    for (TEnvironment& e : saved)
        if (const char* value = std::getenv(e.name)) e.saved = value, e.was = true;

    struct TCase {
        const char* xdg;  // nullptr: unset
        const char* home; // nullptr: unset
        std::string folder;
    };
    const std::string config = Path("config"), home = Path("home"), slashed = config + "/";
    const TCase cases[] = {
        {config.c_str(), home.c_str(), slashed},
        {slashed.c_str(), nullptr, slashed},
        {nullptr, home.c_str(), home + "/.config/"},
        {"relative", home.c_str(), home + "/.config/"},
        {"", "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const TCase& c : cases) {
        for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", c.xdg}, std::pair{"HOME", c.home}})
            value ? setenv(name, value, 1) : unsetenv(name);
        // EXPECT rather than ASSERT: a failed case must not return before the environment is
        // restored below.
        EXPECT_EQ(UserConfigFolder(), c.folder)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    for (const TEnvironment& e : saved)
        e.was ? setenv(e.name, e.saved.c_str(), 1) : unsetenv(e.name);
}

#endif

} // namespace
