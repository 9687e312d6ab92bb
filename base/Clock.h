// The system's clock.
#pragma once

#include "base/DateTime.h"

// The local date and time now, to the second.
TDateTime LocalNow();
