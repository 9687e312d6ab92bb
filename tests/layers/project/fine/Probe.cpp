// Its own layer and the one below: builds.
#include "low/Low.h"

int Probe() {
    return Low();
}
