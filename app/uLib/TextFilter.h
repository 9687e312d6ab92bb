// Reducing a text to a set of allowed characters, as used for output file names.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

using TCharSet = std::bitset<256>;

// "-", "0".."9", "A".."Z", "a".."z" and "_": the characters kept in file names.
const TCharSet& FileNameChars();

// Trims characters of code 0 to 32 at both ends, then keeps only characters in `set`.
std::string FilterChars(std::string_view text, const TCharSet& set);
