// A layer above, beside the including file: the compiler alone would find it.
#include "../high/High.h"

int Probe() {
    return High();
}
