// Compiled with the include root of definitions/: a header of scripts/ must not be found.
#include "scripts/Request.h"
