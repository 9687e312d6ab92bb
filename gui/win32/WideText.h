// The window's texts are Windows-1252 bytes and its paths native (UTF-8); the system's W
// functions take UTF-16. Converting here, with a fixed table instead of the ANSI code
// page, keeps every character right on a system set to another code page.
#pragma once

#include <string>
#include <string_view>

// Every byte becomes one character (the five bytes Windows-1252 leaves undefined become
// the control characters of the same code, as everywhere in the program).
std::wstring Cp1252ToWide(std::string_view cp1252);
// Characters outside Windows-1252, and unpaired surrogates, become "?".
std::string WideToCp1252(std::wstring_view wide);

// A native path and the UTF-16 of a box or a stored value: every character, unpaired
// surrogates too, survives the round trip.
std::wstring NativeToWide(std::string_view nativePath);
std::string WideToNative(std::wstring_view wide);
