// The terminal on POSIX systems: UTF-8 text, bytes passed as they are.
#include "base/Terminal.h"

#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "base/TextFilter.h"

// Passes terminal text through the Windows-1252 and control-character helpers, taking the
// terminal's side as UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string ToTerminalText(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

std::string FromTerminalText(std::string_view terminalText) {
    return Utf8ToCp1252(terminalText);
}

bool FitsWindows1252(std::string_view terminalText) {
    // A character lost in the conversion comes back as "?" and differs from the original; a "?"
    // typed as such still compares equal.
    return Cp1252ToUtf8(Utf8ToCp1252(terminalText)) == terminalText;
}

std::string VisibleTerminalText(std::string_view terminalText) {
    return VisibleControlsUtf8(terminalText);
}

void SetBinaryStandardOutput() {}
