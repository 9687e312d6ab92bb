/*
 * Chains two conversions for terminal output; the control filter works on Windows-1252 bytes, so
 * it comes first.
 */
#include "app/cli/TerminalText.h"

#include "app/uLib/Platform.h"
#include "app/uLib/TextFilter.h"

std::string ShownText(std::string_view cp1252) {
    return ToTerminalText(VisibleControlsCp1252(cp1252));
}
