#!/usr/bin/env bash
# Cross-builds the program, the window and the tests for Windows into build-win with
# mingw-w64: tools/build-win.sh. Used by tools/wine-test.sh and tools/package.sh, so
# that both use one build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Optimised like the Linux build (-O2), without debug information to keep the
# static test programs small and quick to link.
"$top/tools/build.sh" build-win -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DMORVELIN_GUI=ON -DMORVELIN_TESTS=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
