/*
 * Builds the upper layer's value on Low() from below.
 */
#include "low/Low.h"

/* Inline, so several sources may define it. */
inline int High() {
    return Low() + 1;
}
