#!/usr/bin/env bash
# How the program starts on Linux: its command line maps no Qt library; without arguments
# it loads the window module beside it and the window opens on a private X display; when
# the module cannot be loaded it says which file and why, and the command line still works.
#   program_start_test.sh PROGRAM WINDOW_MODULE
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
prog=$(realpath "$1")
module=$(realpath "$2")
work=$(mktemp -d)
. "$top/tools/private-display.sh"
window_pid=""
cleanup() {
    [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null
    private_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# Nothing of the user's is read or written: settings, definitions, temporary files.
export HOME=$work/home XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The command line: no Qt library is linked, none is loaded.
readelf -d "$prog" | grep -q 'NEEDED.*libQt' && fail "the program links Qt: $(readelf -d "$prog" | grep NEEDED)"
printf '[Demo]\r\nXn=1\r\nYn=1\r\n' >"$work/defs.ini"
for arguments in "--version" "grid --section Demo --definitions $work/defs.ini --stdout"; do
    # shellcheck disable=SC2086 # the arguments are words
    (cd "$work" && LD_DEBUG=libs "$prog" $arguments) >/dev/null 2>"$work/loader.log" ||
        fail "morvelin $arguments failed: $(grep -v '^ *[0-9]*:' "$work/loader.log")"
    grep -q 'calling init:.*libc\.so' "$work/loader.log" || fail "no loader report for morvelin $arguments"
    ! grep -q 'libQt' "$work/loader.log" || fail "morvelin $arguments loads $(grep -o 'libQt[^ ]*' "$work/loader.log" | sort -u | tr '\n' ' ')"
done

# A program whose module cannot be loaded: the reason, naming the file, and status 1.
alone="$work/without module"
mkdir -p "$alone"
cp "$prog" "$alone/morvelin"
name=$(basename "$module")
# An installed library that is not the window module.
other=$(ldd "$prog" | awk '$1 ~ /^libm\.so/ { print $3 }')
[ -f "$other" ] || fail "no libm found for the program: $(ldd "$prog")"
while IFS='|' read -r what make reason; do
    rm -f "$alone/$name"
    eval "$make"
    (cd "$work" && env -u DISPLAY "$alone/morvelin") >"$work/out" 2>"$work/err"
    status=$?
    [ $status -eq 1 ] || fail "$what: status $status"
    expected="Cannot open the window: cannot load $alone/$name: $reason"
    [ "$(head -1 "$work/err")" = "$expected" ] || fail "$what: $(cat "$work/err")"
    grep -qx 'The command line works without it (morvelin --help).' "$work/err" || fail "$what: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$what: wrote $(cat "$work/out")"
done <<EOF
no module|:|cannot open shared object file: No such file or directory
not a library|printf 'text\n' >"\$alone/\$name"|file too short
a library without the entry|cp "\$other" "\$alone/\$name"|undefined symbol: MorvelinWindowMain
EOF
[ "$("$alone/morvelin" --version)" = "$("$prog" --version)" ] || fail "the command line without the module"

# The window, from the program and its module copied into a folder of their own (so that
# no definition file is written beside the build's program), on a display of its own.
copy="$work/with module"
mkdir -p "$copy"
cp "$prog" "$copy/morvelin"
cp "$module" "$copy/$name"
private_display_start || { echo "FAIL: no X display for the window"; exit 1; }
title=$("$prog" --version | head -1 | sed 's/ \([^ ]*\)$/ v\1/')
(cd "$work" && QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: exec "$copy/morvelin") \
    >"$work/window.log" 2>&1 &
window_pid=$!
window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    fail "no window \"$title\" within 60 s: $(cat "$work/window.log")"
else
    # Closed as its close button does; the program ends with status 0.
    /usr/bin/python3 "$top/tools/x-close-window.py" "$window" || fail "could not close the window"
    for _ in $(seq 150); do
        kill -0 "$window_pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$window_pid" 2>/dev/null; then
        fail "the program did not end when its window was closed"
    else
        wait "$window_pid"
        status=$?
        window_pid=""
        [ $status -eq 0 ] || fail "the window's program ended with status $status: $(cat "$work/window.log")"
    fi
fi

if [ $fails -ne 0 ]; then
    echo "$fails check(s) failed"
    exit 1
fi
echo "all checks passed"
