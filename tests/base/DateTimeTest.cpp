/*
 * Checks how a date and time is written from a picture such as "yyyy-MM-dd", and how strftime
 * formats are turned into such pictures. Three times on one day serve most cases: morning, evening
 * and midnight. The last test chains both steps, translating a format and then writing a date with
 * it.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

namespace {

const TDateTime kMorning{2008, 3, 14, 9, 5, 7}; // a Friday
const TDateTime kEvening{2008, 3, 14, 21, 0, 30};
const TDateTime kMidnight{2008, 3, 14, 0, 0, 0};

TEST(FormatDateTimePicture, WritesEveryField) {
    struct Case {
        // A reference bound in brace initialization keeps its temporary alive as long as the
        // array, so the rows that build a TDateTime in place are valid in the loop.
        const TDateTime& at;
        const char* picture;
        const char* expected;
    };
    // The length of a run picks the form: for the 14th, d and dd give the number, ddd "Fri" and
    // dddd "Friday". M is the month and m the minute; h counts to 12, so 21 becomes 9 and midnight
    // 12.
    const Case cases[] = {
        {kMorning, "yyyy-MM-dd", "2008-03-14"},
        {kMorning, "HH:mm:ss", "09:05:07"},
        {kMorning, "d/M/yy", "14/3/08"},
        {kMorning, "y", "8"},
        {kMorning, "H:m:s", "9:5:7"},
        {kMorning, "dddd d MMMM yyyy", "Friday 14 March 2008"},
        {kMorning, "ddd dd MMM", "Fri 14 Mar"},
        {kMorning, "h:mm tt", "9:05 AM"},
        {kEvening, "hh:mm t", "09:00 P"},
        {kEvening, "HH.mm.ss", "21.00.30"},
        {kMidnight, "h tt", "12 AM"},
        {kMorning, "'Date:' yyyy", "Date: 2008"},
        {kMorning, "''yy''", "'08'"},
        {kMorning, "'it''s' d", "it's 14"},
        {kMorning, "yyyy 'unclosed", "2008 unclosed"},
        {kMorning, "", ""},
        {TDateTime{2000, 1, 2, 0, 0, 0}, "dddd", "Sunday"},
        {TDateTime{2024, 2, 29, 0, 0, 0}, "ddd", "Thu"},
        {TDateTime{2008, 13, 40, 99, 99, 99}, "MMMM HH", " 99"}, // no name, no crash
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTimePicture(c.at, c.picture), c.expected) << c.picture;
}

TEST(DateTimeText, LeavesOutTheTimeAtMidnightOnly) {
    const TDateTimeFormat swedish{"yyyy-MM-dd", "HH:mm:ss"};
    EXPECT_EQ(DateTimeText(kMorning, swedish), "2008-03-14 09:05:07");
    EXPECT_EQ(DateTimeText(kMidnight, swedish), "2008-03-14");
    // One second past midnight is enough to bring the time back.
    EXPECT_EQ(DateTimeText(TDateTime{2008, 3, 14, 0, 0, 1}, swedish), "2008-03-14 00:00:01");
    const TDateTimeFormat american{"M/d/yyyy", "h:mm:ss tt"};
    EXPECT_EQ(DateTimeText(kEvening, american), "3/14/2008 9:00:30 PM");
}

TEST(PictureFromStrftime, TranslatesTheLocaleFormats) {
    struct Case {
        const char* strftime;
        const char* picture;
    };
    // Letters outside a % code are quoted, as the h in "%Hh%M" would otherwise be read as an hour.
    // An unknown code and a lone % at the end are dropped.
    const Case cases[] = {
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%H:%M:%S", "HH:mm:ss"},
        {"%m/%d/%y", "MM/dd/yy"},
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%D", "MM/dd/yy"},
        {"%T", "HH:mm:ss"},
        {"%F", "yyyy-MM-dd"},
        {"%R", "HH:mm"},
        {"%I:%M:%S %p", "hh:mm:ss tt"},
        {"%r", "hh:mm:ss tt"},
        {"%e %b", "d MMM"},
        {"%a %A %B", "ddd dddd MMMM"},
        {"%-d.%-m.%Y", "d.M.yyyy"},
        {"%Ey %OH", "yy HH"},
        {"100%%", "100%"},
        {"%Hh%M", "HH'h'mm"},
        {"it's %Y", "'it''s 'yyyy"},
        {"%Q%Y", "yyyy"},
        {"%Y%", "yyyy"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureFromStrftime(c.strftime), c.picture) << c.strftime;
}

TEST(PictureFromStrftime, LiteralTextStaysLiteral) {
    EXPECT_EQ(FormatDateTimePicture(kMorning, PictureFromStrftime("%Hh%M")), "09h05");
    // Unquoted, the d and y of "day" would come out as 14 and 8.
    EXPECT_EQ(FormatDateTimePicture(kMorning, PictureFromStrftime("day %d, it's %Y")),
              "day 14, it's 2008");
}

} // namespace
