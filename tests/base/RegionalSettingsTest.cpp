/*
 * Checks, off Windows only, that the decimal separator and date formats are the same for the C
 * locale and for a locale name that does not exist.
 */
#include "base/RegionalSettings.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

#ifndef _WIN32

// Sets an environment variable for the length of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            // Copied before setenv, which may invalidate the text getenv returned.
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(RegionalSettings, RegionalSettingsOfTheCLocaleAndTheFallback) {
    for (const char* locale : {"C", "xx_NOWHERE.UTF-8"}) {
        // Destroyed at the end of each pass, so the previous LC_ALL is back before the next locale
        // is tried.
        ScopedEnv env("LC_ALL", locale);
        EXPECT_EQ(UserDecimalSeparator(), '.') << locale;
        const TDateTimeFormat format = UserDateTimeFormat();
        EXPECT_EQ(format.shortDate, "MM/dd/yy") << locale;
        EXPECT_EQ(format.longTime, "HH:mm:ss") << locale;
    }
}

#endif

} // namespace
