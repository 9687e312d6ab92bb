/*
 * Escapes control characters while the text is still Windows-1252, then converts it.
 */
#include "cli/TerminalText.h"

#include "base/Terminal.h"
#include "base/TextFilter.h"

std::string ShownText(std::string_view cp1252) {
    return ToTerminalText(VisibleControlsCp1252(cp1252));
}
