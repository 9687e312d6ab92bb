// A header no source of its layer includes: compiled within the layer all the same.
#pragma once

#include "high/High.h"

inline int Probe() {
    return High();
}
