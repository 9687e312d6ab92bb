# Sourced by the wine test scripts: finds wine, makes a private throw-away prefix, and
# removes it again with everything wine left in the temporary folder.
#   wine_prefix_start    sets WINEPREFIX to a fresh folder
#   wine_prefix_boot     boots it on the current DISPLAY and keeps its wine server running
#   wine_prefix_remove   ends its wine server and removes the prefix and the server's socket
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# No Mono or Gecko installer prompts, and no menu entries or file types written into the
# user's home (winemenubuilder would fill ~/.local/share and ~/.config/menus).
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX

wine_prefix_start() {
  WINEPREFIX=$(mktemp -d)
  # wineserver keeps its socket in /tmp/wine-XXXXXX/server-<device>-<inode of the prefix>.
  wine_server_dir=$(stat -c 'server-%d-%i' "$WINEPREFIX" | awk -F- '{ printf "server-%x-%x", $2, $3 }')
}

# The boot starts the prefix's desktop process (explorer.exe), which draws every window of
# the prefix and keeps the X display it was started with for as long as the server runs.
# Booted without a display, no program of the prefix can make a window afterwards, however
# its own DISPLAY is set: so the display comes first, and one server serves the whole run.
wine_prefix_boot() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "wine_prefix_boot: no X display: start one (tools/private-display.sh) before" \
         "booting the prefix, whose desktop keeps the display it starts with" >&2
    return 1
  fi
  "$wine" wineboot -i >/dev/null 2>&1 || true
  # (The registry reaches the disk only later, when the server saves it.)
  [ -d "$WINEPREFIX/drive_c/windows" ] || {
    echo "wine_prefix_boot: wineboot made no prefix in $WINEPREFIX" >&2
    return 1
  }
  "$wineserver" -p >/dev/null 2>&1 || true
}

wine_prefix_remove() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  local d
  for d in "${TMPDIR:-/tmp}"/wine-*/ "${TMPDIR:-/tmp}"/.wine-"$(id -u)"/; do
    [ -d "$d$wine_server_dir" ] || continue
    rm -rf "${d:?}$wine_server_dir"
    rmdir "$d" 2>/dev/null || true
  done
}
