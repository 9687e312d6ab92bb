// The names of the definition keys that the resolution reads, in the order it reads
// them. "Rot" and "Prefix" are defaults of the keys named after them plus a letter.
#pragma once

#include <span>
#include <string_view>

std::span<const std::string_view> DefinitionKeyNames();
