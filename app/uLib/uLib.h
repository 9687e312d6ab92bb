// The utility module: program identity, conversions, file-name filtering, platform facts.
#pragma once

#include "app/uLib/Conversions.h"
#include "app/uLib/Cp1252.h"
#include "app/uLib/DateTime.h"
#include "app/uLib/Platform.h"
#include "app/uLib/ProgramIdentity.h"
#include "app/uLib/TextFilter.h"
