// Out of a layer below and up again.
#include "low/../high/High.h"

int Probe() {
    return High();
}
