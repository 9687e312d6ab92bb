#!/usr/bin/env bash
# Fuzzes the core with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), in the build tree build-fuzz.
#   tools/fuzz.sh                          a fixed number of inputs for every target, as
#                                          ./test runs it (the tests of build-fuzz)
#   tools/fuzz.sh TARGET [SECONDS] [JOBS]  a long run of one target (default 600 s, 1 job):
#                                          definitions, format, numbers, cell_label, picture,
#                                          dxf_area or area
#   tools/fuzz.sh all [SECONDS] [JOBS]     every target in turn, sharing the time (default
#                                          3600 s): `tools/fuzz.sh all 3600 2` is an hour
#                                          on two cores
# A long run keeps the inputs it finds in build-fuzz/fuzz/long/TARGET. An input that fails
# is saved in fuzz/regressions/TARGET/ (crash-..., timeout-..., oom-...): keep it there,
# reduced if it is large (fuzz_TARGET -minimize_crash=1 -runs=10000 FILE), and fix the
# fault; every build then replays it (fuzz_replay_TARGET) and the bounded runs start from it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMORVELIN_FUZZ=ON -DMORVELIN_GUI=OFF -DMORVELIN_TESTS=OFF >/dev/null
cmake --build "$top/build-fuzz" --target fuzz_targets -j "$(nproc)"
if [ $# -eq 0 ]; then
  exec ctest --test-dir "$top/build-fuzz" --output-on-failure
fi
if [ "$1" = all ]; then
  programs=("$top"/build-fuzz/fuzz/fuzz_*)
  share=$(( ${2:-3600} / ${#programs[@]} )) failed=0
  for program in "${programs[@]}"; do
    "$0" "${program##*/fuzz_}" "$share" "${3:-1}" || failed=1
  done
  exit $failed
fi
target=$1 seconds=${2:-600} jobs=${3:-1}
program=$top/build-fuzz/fuzz/fuzz_$target
[ -x "$program" ] || { echo "no fuzz target $target" >&2; exit 2; }
work=$top/build-fuzz/fuzz/long/$target
mkdir -p "$work" "$top/fuzz/regressions/$target"
cd "$work"
# Several jobs write their logs to fuzz-N.log here; one job writes to the terminal.
parallel=()
[ "$jobs" -le 1 ] || parallel=(-jobs="$jobs" -workers="$jobs")
# A target's words (fuzz/TARGET.dict), when it has them.
dict=()
[ ! -f "$top/fuzz/$target.dict" ] || dict=(-dict="$top/fuzz/$target.dict")
exec "$program" -max_total_time="$seconds" "${parallel[@]}" "${dict[@]}" -timeout=10 -max_len=4096 \
  -artifact_prefix="$top/fuzz/regressions/$target/" \
  "$work" "$top/fuzz/corpus/$target" "$top/fuzz/regressions/$target"
