// Date and time pictures in the regional-settings notation, and the translation of
// C-library strftime formats into that notation.
#include "base/DateTime.h"

#include <cstddef>
#include <string_view>

namespace {

// The table starts with January at index 0, so a month from 1 to 12 is reduced by one before the
// lookup, and ValidMonth has to hold first.
constexpr std::string_view kMonthNames[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
// The order matches DayOfWeek, which returns 0 for Sunday, so its result indexes this table
// directly.
constexpr std::string_view kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

bool ValidMonth(int month) {
    return month >= 1 && month <= 12;
}

// 0 = Sunday, for the proleptic Gregorian calendar; any year, any out-of-range day.
int DayOfWeek(int year, int month, int day) {
    static constexpr int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    long long y = year;
    if (month < 3) --y;
    // Plain division rounds toward zero; for negative years the leap-day counts must round down,
    // so that -1 / 4 gives -1 and not 0.
    const auto floorDiv = [](long long a, long long b) { return a / b - (a % b < 0 ? 1 : 0); };
    const long long sum = y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) +
                          offsets[ValidMonth(month) ? month - 1 : 0] + day;
    // The remainder is negative for a negative sum, so it is shifted into 0 to 6 before it serves
    // as an index.
    const long long weekday = sum % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

// The width is a minimum that counts digits only: -5 at width 2 gives "-05", and 12345 at width 4
// is written whole.
void AppendNumber(std::string& out, long long value, int width) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char digits[24];
    int count = 0;
    // Digits come out lowest first and are written back in reverse. The body runs at least once,
    // so zero still yields a digit.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

void AppendField(std::string& out, const TDateTime& at, char letter, std::size_t run) {
    switch (letter) {
    case 'd':
        if (run <= 2)
            AppendNumber(out, at.day, static_cast<int>(run));
        else {
            const std::string_view name = kDayNames[DayOfWeek(at.year, at.month, at.day)];
            out += run == 3 ? name.substr(0, 3) : name;
        }
        break;
    case 'M':
        if (run <= 2)
            AppendNumber(out, at.month, static_cast<int>(run));
        else if (ValidMonth(at.month)) {
            const std::string_view name = kMonthNames[at.month - 1];
            out += run == 3 ? name.substr(0, 3) : name;
        }
        break;
    case 'y': {
        const long long year = at.year;
        // The sign is dropped from the two-digit year, so 2005 gives 5 and -2005 gives 5 as well;
        // only the long form shows a minus.
        const long long shortYear = year % 100 < 0 ? -(year % 100) : year % 100;
        if (run == 1)
            AppendNumber(out, shortYear, 1);
        else if (run == 2)
            AppendNumber(out, shortYear, 2);
        else
            AppendNumber(out, year, 4);
        break;
    }
    case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = at.hour % 12 == 0 ? 12 : at.hour % 12;
        AppendNumber(out, hour12, run >= 2 ? 2 : 1);
        break;
    }
    case 'H':
        AppendNumber(out, at.hour, run >= 2 ? 2 : 1);
        break;
    case 'm':
        AppendNumber(out, at.minute, run >= 2 ? 2 : 1);
        break;
    case 's':
        AppendNumber(out, at.second, run >= 2 ? 2 : 1);
        break;
    case 't': {
        const std::string_view marker = at.hour < 12 ? "AM" : "PM";
        out += run == 1 ? marker.substr(0, 1) : marker;
        break;
    }
    default:
        break;
    }
}

// These letters must match the cases of AppendField: one listed only here would vanish from the
// output, and one handled only there would be copied as text.
bool IsPictureLetter(char c) {
    return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
           c == 't';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Literal text of a picture: quoted when it holds a letter or a quote, so that no
// character of it is read as a field.
void AppendLiteral(std::string& picture, std::string_view literal) {
    bool needsQuotes = false;
    for (char c : literal)
        if (IsAsciiLetter(c) || c == '\'') needsQuotes = true;
    if (!needsQuotes) {
        picture += literal;
        return;
    }
    picture += '\'';
    for (char c : literal) {
        picture += c;
        if (c == '\'') picture += '\'';
    }
    picture += '\'';
}

} // namespace

std::string FormatDateTimePicture(const TDateTime& at, const std::string& picture) {
    std::string out;
    const std::size_t n = picture.size();
    bool quoted = false;
    // The loop header does not advance, so each branch must move past what it consumed. With hour
    // 15, the picture h 'o''clock' gives 3 o'clock.
    for (std::size_t i = 0; i < n;) {
        const char c = picture[i];
        if (c == '\'') {
            // This test precedes the toggle and applies inside and outside quoted text alike. A
            // quote that is never closed makes the rest of the picture literal.
            if (i + 1 < n && picture[i + 1] == '\'') { // two quotes write one
                out += '\'';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted || !IsPictureLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        // The whole run is one field, since its length selects the form; a change of case ends it,
        // so "Mm" is a month followed by a minute.
        while (i + run < n && picture[i + run] == c)
            ++run;
        AppendField(out, at, c, run);
        i += run;
    }
    return out;
}

std::string DateTimeText(const TDateTime& at, const TDateTimeFormat& format) {
    std::string text = FormatDateTimePicture(at, format.shortDate);
    // With the default pictures, midnight on 1 January 2000 gives "2000-01-01", and one second
    // later gives "2000-01-01 00:00:01".
    if (at.hour != 0 || at.minute != 0 || at.second != 0) {
        text += ' ';
        text += FormatDateTimePicture(at, format.longTime);
    }
    return text;
}

// Plain text collects in `literal` until a field or the end flushes it, so "%-d de %B" becomes d'
// de 'MMMM. Collecting it also keeps two quoted pieces from touching, where the closing and
// opening quotes would read as one doubled quote.
std::string PictureFromStrftime(const std::string& strftimeFormat) {
    std::string picture;
    std::string literal;
    // The pending text precedes the field in the format, so it has to be written first.
    const auto field = [&](std::string_view f) {
        AppendLiteral(picture, literal);
        literal.clear();
        picture += f;
    };
    const std::size_t n = strftimeFormat.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = strftimeFormat[i];
        if (c != '%') {
            literal += c;
            continue;
        }
        if (++i >= n) break; // a lone "%" at the end
        // glibc flags and width, and the E/O modifiers: only "-" (no padding) matters.
        bool unpadded = false;
        while (i < n &&
               (strftimeFormat[i] == '-' || strftimeFormat[i] == '_' || strftimeFormat[i] == '0' ||
                strftimeFormat[i] == '^' || strftimeFormat[i] == '#')) {
            unpadded = unpadded || strftimeFormat[i] == '-';
            ++i;
        }
        while (i < n && strftimeFormat[i] >= '1' && strftimeFormat[i] <= '9')
            ++i;
        while (i < n && (strftimeFormat[i] == 'E' || strftimeFormat[i] == 'O'))
            ++i;
        // This leaves the loop, not just the directive: an unfinished one at the end is dropped,
        // and the text before it is still flushed below.
        if (i >= n) break;
        switch (strftimeFormat[i]) {
        case 'Y':
            field("yyyy");
            break;
        case 'y':
            field("yy");
            break;
        // The two notations use opposite cases: strftime has m for the month and M for the minute,
        // pictures the reverse.
        case 'm':
            field(unpadded ? "M" : "MM");
            break;
        case 'd':
            field(unpadded ? "d" : "dd");
            break;
        // strftime pads this one with a blank, as it does %k and %l; pictures pad only with zeros,
        // so the unpadded form stands in.
        case 'e':
            field("d");
            break;
        case 'H':
            field(unpadded ? "H" : "HH");
            break;
        case 'k':
            field("H");
            break;
        case 'I':
            field(unpadded ? "h" : "hh");
            break;
        case 'l':
            field("h");
            break;
        case 'M':
            field(unpadded ? "m" : "mm");
            break;
        case 'S':
            field(unpadded ? "s" : "ss");
            break;
        case 'p':
            field("tt");
            break;
        case 'D':
            field("MM/dd/yy");
            break;
        case 'T':
            field("HH:mm:ss");
            break;
        case 'F':
            field("yyyy-MM-dd");
            break;
        case 'R':
            field("HH:mm");
            break;
        case 'r':
            field("hh:mm:ss tt");
            break;
        case 'b':
        case 'h':
            field("MMM");
            break;
        case 'B':
            field("MMMM");
            break;
        case 'a':
            field("ddd");
            break;
        case 'A':
            field("dddd");
            break;
        // The percent sign joins the surrounding text instead of going through `field`, which
        // would flush that text early.
        case '%':
            literal += '%';
            break;
        default:
            break; // no counterpart in a picture
        }
    }
    // Text after the last field has no later field to flush it.
    AppendLiteral(picture, literal);
    return picture;
}
