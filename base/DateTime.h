// Local date and time as the user's regional settings write them.
#pragma once

#include <string>

struct TDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Date and time pictures in the Windows regional-settings notation:
// d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, t tt,
// text in single quotes literal, two single quotes write one, every other
// character copied. Day and month names and AM/PM are English.
struct TDateTimeFormat {
    std::string shortDate = "yyyy-MM-dd";
    std::string longTime = "HH:mm:ss";
};

// Short date, then (unless the time is exactly midnight) a blank and the long time.
std::string DateTimeText(const TDateTime& at, const TDateTimeFormat& format);

// Formats one picture.
std::string FormatDateTimePicture(const TDateTime& at, const std::string& picture);

// Turns a C-library strftime format (as LC_TIME gives it) into a picture:
// %Y %y %m %d %e %H %I %M %S %p %D %T %F %R %r %b %h %B %a %A %k %l %%, the glibc
// "-" flag (no padding) and the E/O modifiers; other directives are dropped, and
// literal text that holds letters or quotes is quoted.
std::string PictureFromStrftime(const std::string& strftimeFormat);
