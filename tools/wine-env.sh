# Sourced by the wine test scripts: finds wine, makes a private throw-away prefix, and
# removes it again with everything wine left in the temporary folder.
#   wine_prefix_start    sets WINEPREFIX to a fresh folder
#   wine_prefix_remove   ends its wine server and removes the prefix and the server's socket
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# No Mono or Gecko installer prompts.
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
export WINEPREFIX

wine_prefix_start() {
  WINEPREFIX=$(mktemp -d)
  # wineserver keeps its socket in /tmp/wine-XXXXXX/server-<device>-<inode of the prefix>.
  wine_server_dir=$(stat -c 'server-%d-%i' "$WINEPREFIX" | awk -F- '{ printf "server-%x-%x", $2, $3 }')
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
