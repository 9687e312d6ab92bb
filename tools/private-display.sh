# Sourced by the test scripts that need an X display: starts a private Xvfb on the first
# free display number and ends it again, so that no test depends on the machine's own
# display or leaves one running.
#   private_display_start   starts Xvfb and exports DISPLAY; fails naming what went wrong
#   private_display_stop    ends it (safe to call twice, and when none was started)
private_display_pid=""
private_display_file=""

private_display_start() {
  command -v Xvfb >/dev/null || {
    echo "no Xvfb on this machine (Debian package xvfb, installed by tools/install-deps.sh)" >&2
    return 1
  }
  private_display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$private_display_file" \
    2>"$private_display_file.log" &
  private_display_pid=$!
  local _
  for _ in $(seq 200); do
    [ -s "$private_display_file" ] && break
    kill -0 "$private_display_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$private_display_file" ]; then
    echo "Xvfb gave no display: $(cat "$private_display_file.log" 2>/dev/null)" >&2
    private_display_stop
    return 1
  fi
  DISPLAY=:$(head -1 "$private_display_file")
  export DISPLAY
  unset WAYLAND_DISPLAY
}

private_display_stop() {
  if [ -n "$private_display_pid" ]; then
    kill "$private_display_pid" 2>/dev/null || true
    wait "$private_display_pid" 2>/dev/null || true
    private_display_pid=""
  fi
  if [ -n "$private_display_file" ]; then
    rm -f "$private_display_file" "$private_display_file.log"
    private_display_file=""
  fi
}
