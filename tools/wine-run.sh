#!/usr/bin/env bash
# Runs one Windows program under wine: tools/wine-run.sh PROGRAM.exe [ARGS...]
# CMake uses it as the emulator of the cross build (ctest).
# Within tools/wine-test.sh the program runs in that script's prefix and on its display.
# Run on its own (WINEPREFIX not set), it makes a private display and a throw-away prefix
# for this one program and removes both afterwards: slower, but it never touches the
# user's ~/.wine nor depends on what an earlier run left.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${WINEPREFIX:-}" ]; then
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
  wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
  exec "$wine" "$@"
fi
. "$top/tools/private-display.sh"
. "$top/tools/wine-env.sh"
wine_prefix_start
trap 'wine_prefix_remove; private_display_stop' EXIT
private_display_start
wine_prefix_boot
status=0
"$wine" "$@" || status=$?
exit $status
