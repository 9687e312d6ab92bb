// The digraph of the hash.
// clang-format off
%:include "../high/High.h"

int Probe() { return High(); }
