// The terminal on Windows: the wide command line, Windows-1252 (the ANSI code page) text,
// and a binary standard output.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "base/Terminal.h"
#include "base/TextFilter.h"
#include "base/Utf16.h"

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // The C runtime's argv went through the ANSI code page; the wide command line holds
    // every character as typed.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(WideToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string ToTerminalText(std::string_view cp1252) {
    return std::string(cp1252);
}

std::string FromTerminalText(std::string_view terminalText) {
    return Utf8ToCp1252(terminalText);
}

bool FitsWindows1252(std::string_view terminalText) {
    return Cp1252ToUtf8(Utf8ToCp1252(terminalText)) == terminalText;
}

std::string VisibleTerminalText(std::string_view terminalText) {
    return VisibleControlsCp1252(Utf8ToCp1252(terminalText));
}

void SetBinaryStandardOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
}
