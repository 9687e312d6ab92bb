// Hints broken into lines at spaces, measured here one unit a character.
#include <gtest/gtest.h>

#include <string>

#include "window/WrappedText.h"

namespace {

TEST(WrappedAtSpaces, BreaksOnlyAtSpaces) {
    const struct {
        std::string text;
        long long width;
        std::string wrapped;
    } cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"exactly ten", 11, "exactly ten"},
        {"one two three", 7, "one two|three"},
        // Hyphens and brackets are no break: the word stands whole, even when too wide.
        {"the built-in values", 6, "the|built-in|values"},
        {"see [S-Test-1:500] now", 8, "see|[S-Test-1:500]|now"},
        {"  lead and  double  ", 8, "lead and|double"},
        {"first\nsecond line", 8, "first|second|line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrappedAtSpaces(
                      c.text, c.width,
                      [](std::string_view piece) { return static_cast<long long>(piece.size()); },
                      "|"),
                  c.wrapped)
            << '"' << c.text << "\" at " << c.width;
}

} // namespace
