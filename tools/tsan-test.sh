#!/usr/bin/env bash
# The tests that run threads, under ThreadSanitizer: the picture model with its worker and
# the queue that hands a finished build to the window's thread (tests/window), built alone
# in build-tsan. The Qt windows' tests are left out: Debian's Qt is not built with
# ThreadSanitizer, so it cannot see Qt's own locks, and reports races between Qt's threads
# inside Qt (the first window's fonts) that are none.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELIN_TSAN=ON \
  -DMORVELIN_GUI=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target window_model_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  "$dir/tests/window/window_model_tests" --gtest_brief=1
