// Text of the core (Windows-1252) as the command line shows it on a terminal.
#pragma once

#include <string>
#include <string_view>

// In the terminal's encoding, with control characters made visible ("\x1b"): a section
// name or a value from a definition file cannot act on the terminal. Not for the bytes
// of --stdout, which go out unchanged.
std::string ShownText(std::string_view cp1252);
