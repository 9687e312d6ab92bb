// The running program's facts that every request carries: its version strings, the
// user, the user's regional settings and the local clock.
#pragma once

#include "scripts/Request.h"

TRequestContext ProgramRequestContext();
