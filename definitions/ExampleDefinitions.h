// The example definitions a new user starts with: two complete sections.
#pragma once

#include <string>

// The 67 example lines, each ended by CR LF, Windows-1252.
const std::string& ExampleDefinitions();
