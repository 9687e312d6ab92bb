// A large definition file as users make one: the key legend of the window pasted as
// section after section, about 1.6 kB each, until the text holds `bytes`. Nearly every
// line is marked by the check (its value is the legend's description, not a value).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "window/WindowLayout.h"

inline std::string LegendSections(std::size_t bytes) {
    std::string body;
    bool keys = false;
    for (const std::string_view line : LegendLines()) {
        keys = keys || line.substr(0, 3) == "Xo=";
        if (!keys) continue;
        body += line;
        body += "\r\n";
    }
    std::string text;
    text.reserve(bytes + body.size() + 32);
    for (int i = 0; text.size() < bytes; ++i)
        text += "[Sheet-" + std::to_string(i) + ":500]\r\n" + body;
    return text;
}
