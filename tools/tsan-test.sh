#!/usr/bin/env bash
# The tests that run threads, under ThreadSanitizer: the picture model with its worker
# (tests/window) and the Qt windows with their queues to the window's thread
# (tests/gui/qt). Only these programs are built, in build-tsan.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELIN_TSAN=ON \
  >/dev/null
cmake --build "$dir" -j "$(nproc)" --target window_model_tests main_window_test
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$dir/tests/window/window_model_tests" --gtest_brief=1
QT_QPA_PLATFORM=offscreen "$dir/tests/gui/qt/main_window_test"
