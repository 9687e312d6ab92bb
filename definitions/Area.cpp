/*
 * Picks the reader by the file name's ending alone, not the text.
 */
#include "definitions/Area.h"

namespace {

bool EndsWithDxf(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view end = name.substr(name.size() - 4);
    // Setting bit 0x20 folds ASCII case: 'D' (0x44) becomes 'd' (0x64).
    return end.size() == 4 && end[0] == '.' && (end[1] | 0x20) == 'd' && (end[2] | 0x20) == 'x' &&
           (end[3] | 0x20) == 'f';
}

} // namespace

TAreaRead ReadAreaText(std::string_view text, std::string_view fileName) {
    return EndsWithDxf(fileName) ? ReadDxfArea(text) : ReadGeoJsonArea(text);
}
