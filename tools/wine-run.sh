#!/usr/bin/env bash
# Runs one Windows program under wine: tools/wine-run.sh PROGRAM.exe [ARGS...]
# CMake uses it as the emulator of the cross build (ctest, gtest's test discovery).
# Without WINEPREFIX set, a private prefix in the temporary folder serves, so a test
# run never touches the user's own ~/.wine. Programs run without a display, except
# with MORVELIN_WINE_XVFB set: then on a private X display (Xvfb) that ends with them,
# for programs that open windows.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts, no display needed.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=${TMPDIR:-/tmp}/morvelin-wine-$(id -u)
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # The first run creates the prefix; serialise it when ninja runs several at once.
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1 || true
  ) 9>"$WINEPREFIX/.morvelin-init.lock"
fi
if [ -z "${MORVELIN_WINE_XVFB:-}" ]; then
  exec "$wine" "$@"
fi
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "wine-run: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=:$(head -1 "$display_file")
status=0
"$wine" "$@" || status=$?
exit $status
