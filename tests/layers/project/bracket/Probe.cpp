// Brackets and spaces.
// clang-format off
#  include <../high/High.h>
// clang-format on

int Probe() {
    return High();
}
