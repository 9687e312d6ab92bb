// Compiled with the include root of definitions/: its own headers and base's are there.
#include "base/Cp1252.h"
#include "definitions/IniFile.h"
