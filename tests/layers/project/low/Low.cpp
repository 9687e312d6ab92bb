/*
 * Calls Low from its own layer, naming the header from the root.
 */
#include "low/Low.h"

int UseLow() {
    return Low();
}
