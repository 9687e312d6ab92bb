// A layer above, named from the root: not in the probe's root.
#include "high/High.h"

int Probe() {
    return High();
}
