/*
 * Calls High from a source in the header's own layer.
 */
#include "high/High.h"

int UseHigh() {
    return High();
}
