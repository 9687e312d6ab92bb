// The user's regional settings, read without changing the program's own locale;
// the C locale's values ("." and MM/dd/yy HH:mm:ss) when they cannot be had.
#pragma once

#include "base/DateTime.h"

char UserDecimalSeparator();
TDateTimeFormat UserDateTimeFormat();
