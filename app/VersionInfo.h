// Access to the version information that a program file carries, the way the
// platform offers it: Windows reads its version resource; elsewhere the build
// embeds an equivalent table that is found by scanning the file.
#pragma once

#include <string>

// Reads the version information block of `file`. False when the file has none
// or cannot be read.
bool LoadVersionInfo(const std::string& file, std::string& block);

// Looks up a value by path, such as "StringFileInfo\041D04E4\FileVersion".
// False when the block holds no such table or key.
bool QueryVersionValue(const std::string& block, const std::string& path, std::string& value);
