#!/usr/bin/env bash
# Runs one Windows program under wine: tools/wine-run.sh PROGRAM.exe [ARGS...]
# CMake uses it as the emulator of the cross build (ctest, gtest's test discovery).
# Without WINEPREFIX set, a private prefix in the temporary folder serves, so a test
# run never touches the user's own ~/.wine.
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
exec "$wine" "$@"
