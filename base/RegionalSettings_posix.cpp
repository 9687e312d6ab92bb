// The user's regional settings on POSIX systems, from the locale the environment names.
#include "base/RegionalSettings.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

#include "base/Cp1252.h"

namespace {

bool IsUtf8Codeset(locale_t locale) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The user's locale for one category, built from the environment without touching
// the program's global locale. Null when the environment names no usable locale.
locale_t UserLocale(int categoryMask) {
    return newlocale(categoryMask, "", static_cast<locale_t>(nullptr));
}

} // namespace

char UserDecimalSeparator() {
    char separator = '.';
    if (locale_t locale = UserLocale(LC_NUMERIC_MASK)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, locale);
        std::string text = radix != nullptr ? radix : "";
        if (IsUtf8Codeset(locale)) text = Utf8ToCp1252(text);
        if (text.size() == 1 && text[0] != '?') separator = text[0];
        freelocale(locale);
    }
    return separator;
}

TDateTimeFormat UserDateTimeFormat() {
    // The C locale's own formats when the user's cannot be had.
    std::string date = "%m/%d/%y";
    std::string time = "%H:%M:%S";
    if (locale_t locale = UserLocale(LC_TIME_MASK)) {
        const char* d = nl_langinfo_l(D_FMT, locale);
        const char* t = nl_langinfo_l(T_FMT, locale);
        if (d != nullptr && d[0] != '\0') date = d;
        if (t != nullptr && t[0] != '\0') time = t;
        if (IsUtf8Codeset(locale)) {
            date = Utf8ToCp1252(date);
            time = Utf8ToCp1252(time);
        }
        freelocale(locale);
    }
    TDateTimeFormat format;
    format.shortDate = PictureFromStrftime(date);
    format.longTime = PictureFromStrftime(time);
    return format;
}
