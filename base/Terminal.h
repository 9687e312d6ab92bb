// The terminal: the program's arguments, the text it shows, and standard output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's arguments, argv[0] first: as they are on POSIX; on Windows from the
// wide command line, as UTF-8, so that a path argument keeps every character.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Windows-1252 text as this platform's terminal shows it (UTF-8 on POSIX, the ANSI
// bytes, Windows-1252 itself, on Windows).
std::string ToTerminalText(std::string_view cp1252);
// An argument (CommandLineArguments: UTF-8 on both systems) as Windows-1252 text.
std::string FromTerminalText(std::string_view terminalText);
// Whether FromTerminalText keeps every character of the argument: false when it holds a
// character that Windows-1252 has not (or bytes that are not UTF-8), which would read as "?".
bool FitsWindows1252(std::string_view terminalText);
// An argument, a message about one, or a native path, with its control characters made
// visible ("\x1b"), in the terminal's encoding for showing it there.
std::string VisibleTerminalText(std::string_view terminalText);
// Standard output passes bytes as they are: no CR is added before LF on Windows.
void SetBinaryStandardOutput();
