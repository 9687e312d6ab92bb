#!/usr/bin/env bash
# Cross-builds the core, the command line, the window and the tests for Windows and runs
# them under wine in a private, throw-away prefix; then checks that morvelin.exe gives the
# same bytes as the Linux program for every output of the example section, from its
# command line here and from its window in tools/wine-gui-test.sh.
#   tools/wine-test.sh [LINUX_PROGRAM]     (default: build/app/morvelin)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
linux_prog=${1:-$top/build/app/morvelin}
builddir=build-win

. "$top/tools/private-display.sh"
. "$top/tools/wine-env.sh"
wine_prefix_start
work=$(mktemp -d)
cleanup() {
  wine_prefix_remove
  private_display_stop
  rm -rf "$work"
}
trap cleanup EXIT

start=$SECONDS
# Every program of the run, test programs that make windows included, runs in one prefix
# on one private display (tools/wine-run.sh, the emulator of the cross build, keeps both).
private_display_start
wine_prefix_boot
echo "wine prefix ready on $DISPLAY ($((SECONDS - start)) s)" >&2

"$top/tools/build-win.sh"
echo "cross build done ($((SECONDS - start)) s)" >&2
fails=0
if ! ctest --test-dir "$top/$builddir" --output-on-failure -j "$(nproc)"; then
  echo "FAIL: test programs under wine" >&2
  fails=1
fi
echo "tests under wine done ($((SECONDS - start)) s)" >&2

# The command line under wine against the Linux program. Both programs run from a
# fresh folder without a definition file beside them, so both use the example
# definitions; "out/" reads the same on both systems, so the path in the header matches.
# The same regional settings for both programs, whatever the machine's.
export LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }
mkdir -p "$work/linux" "$work/win"
cp "$linux_prog" "$work/linux/morvelin"
cp "$top/$builddir/app/morvelin.exe" "$work/win/morvelin.exe"
winexe() { (cd "$work/win" && "$wine" ./morvelin.exe "$@"); }
without_line2() { sed '2d' "$1"; }
section="R-Test-1:200"
at=2008-03-14T09:05:07

for kind in grid cross save plot nrurval; do
  (cd "$work/linux" && ./morvelin $kind --section "$section" --out out/ --at $at --stdout) \
    >"$work/$kind.linux" 2>>"$work/stderr.log" || fail "$kind: the Linux program failed"
  winexe $kind --section "$section" --out out/ --at $at --stdout >"$work/$kind.win" 2>>"$work/stderr.log" ||
    fail "$kind: morvelin.exe failed"
  [ -s "$work/$kind.win" ] || fail "$kind: morvelin.exe wrote nothing"
  if ! cmp -s <(without_line2 "$work/$kind.linux") <(without_line2 "$work/$kind.win"); then
    fail "$kind: output differs from the Linux program"
    diff <(without_line2 "$work/$kind.linux" | cat -A) <(without_line2 "$work/$kind.win" | cat -A) | head -20 >&2 || true
  fi
  # Line 2 is "; <date time> / <user>", with the user's own date format.
  sed -n '2p' "$work/$kind.win" | grep -qa $'^; .* / .*\r$' || fail "$kind: header line 2 malformed"
done

# The sheet index: GeoJSON and CSV carry no date, the DXF's date and user stand in its
# fourth line (the second 999 comment).
for format in geojson dxf csv; do
  (cd "$work/linux" && ./morvelin index --format $format --section "$section" --out out/ --at $at --stdout) \
    >"$work/index.$format.linux" 2>>"$work/stderr.log" || fail "index $format: the Linux program failed"
  winexe index --format $format --section "$section" --out out/ --at $at --stdout \
    >"$work/index.$format.win" 2>>"$work/stderr.log" || fail "index $format: morvelin.exe failed"
  [ -s "$work/index.$format.win" ] || fail "index $format: morvelin.exe wrote nothing"
  undated() { if [ $format = dxf ]; then sed '4d' "$1"; else cat "$1"; fi; }
  cmp -s <(undated "$work/index.$format.linux") <(undated "$work/index.$format.win") ||
    fail "index $format: output differs from the Linux program"
done

# The worked examples byte for byte, with the folder they were made for.
for pair in save:save_rtest.scr plot:save_plot_rtest.scr nrurval:nrurval_rtest.txt; do
  kind=${pair%%:*} golden=$top/tests/golden/${pair#*:}
  winexe $kind --section "$section" --out 'c:\temp\' --at $at --stdout >"$work/$kind.golden" 2>>"$work/stderr.log" ||
    fail "$kind into c:\temp\ failed"
  cmp -s <(without_line2 "$work/$kind.golden") <(without_line2 "$golden") ||
    fail "$kind differs from $golden"
done

# The previews: the same picture from both programs.
for kind in grid save; do
  (cd "$work/linux" && ./morvelin preview $kind --section "$section" --stdout) \
    >"$work/preview-$kind.linux" 2>>"$work/stderr.log" || fail "preview $kind: the Linux program failed"
  winexe preview $kind --section "$section" --stdout >"$work/preview-$kind.win" 2>>"$work/stderr.log" ||
    fail "preview $kind: morvelin.exe failed"
  cmp -s "$work/preview-$kind.linux" "$work/preview-$kind.win" ||
    fail "preview $kind: the picture differs from the Linux program's"
done

# A real file through a Windows path: the same bytes as on standard output.
mkdir -p "$work/files"
winfolder=$("$wine" winepath -w "$work/files" 2>/dev/null | tr -d '\r')
printed=$(winexe grid --section "$section" --out "$winfolder\\" --at $at 2>>"$work/stderr.log" | tr -d '\r') ||
  fail "grid into $winfolder failed"
[ "$printed" = "$winfolder\\R-Test-1200_Blad_080314090507.scr" ] || fail "printed path: $printed"
written="$work/files/R-Test-1200_Blad_080314090507.scr"
if [ -f "$written" ]; then
  # Only the path in the header differs from the --stdout run into out/.
  cmp -s <(sed '2d;4d' "$written") <(sed '2d;4d' "$work/grid.win") || fail "written file differs"
else
  fail "no file $written"
fi
[ "$(ls -A "$work/files")" = "R-Test-1200_Blad_080314090507.scr" ] || fail "stray files: $(ls -A "$work/files")"

# A folder whose name Windows-1252 cannot hold (Cyrillic): the argument reaches the
# program whole, the file is written there, and the warning says that the header could
# name it only with "?".
cyrillic=$'\xd0\xb4\xd0\xb8\xd1\x80'
mkdir -p "$work/named/$cyrillic"
namedfolder=$("$wine" winepath -w "$work/named" 2>/dev/null | tr -d '\r')
status=0
winexe grid --section "$section" --out "$namedfolder\\$cyrillic\\" --at $at >/dev/null 2>"$work/err" ||
  status=$?
[ $status -eq 0 ] || fail "Cyrillic folder: status $status: $(cat "$work/err")"
[ -f "$work/named/$cyrillic/R-Test-1200_Blad_080314090507.scr" ] ||
  fail "Cyrillic folder: no file there: $(ls -AR "$work/named")"
grep -qa '^warning: The header names the file .*\\???\\R-Test-1200_Blad_080314090507.scr' "$work/err" ||
  fail "Cyrillic folder: no warning: $(cat "$work/err")"

# A missing folder: a clear error, status 1, nothing written.
status=0
winexe grid --section "$section" --out "$winfolder\\missing\\" --at $at >/dev/null 2>"$work/err" ||
  status=$?
[ $status -eq 1 ] || fail "missing folder: status $status"
grep -q 'Cannot create file' "$work/err" || fail "missing folder: $(cat "$work/err")"
[ ! -e "$work/files/missing" ] || fail "missing folder was created"

# A section name that Windows-1252 cannot hold (Cyrillic) reaches the program whole
# through the wide command line and is refused as bad usage, as on Linux.
status=0
winexe grid --section "$cyrillic" --stdout >/dev/null 2>"$work/err" || status=$?
[ $status -eq 2 ] || fail "Cyrillic section: status $status: $(cat "$work/err")"
grep -q 'the definitions are Windows-1252 text' "$work/err" || fail "Cyrillic section: $(cat "$work/err")"

# select with the area in a folder whose name has a blank and a letter beyond ASCII, named
# by the section's Area key (relative to the definition file) and by --area as a Windows
# path: the same cells as the Linux program.
areadir="$work/areas/Omr"$'\xc3\xa5'"de A"
mkdir -p "$areadir"
printf '%s' '{"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[1100,2100],[1600,2100],[1800,2400],[2350,2600],[1250,2800],[1100,2100]],[[1300,2300],[1400,2300],[1400,2500],[1300,2300]]]}}' \
  >"$areadir/site.geojson"
printf '[Site]\r\nXo=1000\r\nYo=2000\r\nXd=100\r\nYd=100\r\nXn=12\r\nYn=10\r\nArea=Omr\xe5de A/site.geojson\r\n' \
  >"$work/areas/defs.ini"
windefs=$("$wine" winepath -w "$work/areas/defs.ini" 2>/dev/null | tr -d '\r')
winarea=$("$wine" winepath -w "$areadir/site.geojson" 2>/dev/null | tr -d '\r')
"$work/linux/morvelin" select --section Site --definitions "$work/areas/defs.ini" \
  >"$work/select.linux" 2>>"$work/stderr.log" || fail "select: the Linux program failed"
[ -s "$work/select.linux" ] || fail "select: the Linux program chose nothing"
winexe select --section Site --definitions "$windefs" >"$work/select.win" 2>"$work/err" ||
  fail "select: morvelin.exe failed: $(cat "$work/err")"
cmp -s "$work/select.linux" "$work/select.win" ||
  fail "select: $(cat "$work/select.win") differs from the Linux program's $(cat "$work/select.linux")"
winexe select --section Site --definitions "$windefs" --area "$winarea" >"$work/select-area.win" \
  2>"$work/err" || fail "select --area: morvelin.exe failed: $(cat "$work/err")"
cmp -s "$work/select.linux" "$work/select-area.win" || fail "select --area: $(cat "$work/select-area.win")"

# Ctrl+C while a large file is being written: the temporary file goes with the program.
# wine turns SIGINT into the console's Ctrl+C. The program is caught mid-write: stopped
# once its temporary file shows, then interrupted.
mkdir -p "$work/interrupted"
printf '[Big]\r\nXn=20000000\r\nYn=1\r\n' >"$work/win/big.ini"
caught=0
set -m # so that the program in the background does not start with SIGINT ignored
for attempt in 1 2 3; do
  rm -f "$work/interrupted"/*
  (cd "$work/win" && exec "$wine" ./morvelin.exe nrurval --section Big --definitions big.ini \
     --out "$("$wine" winepath -w "$work/interrupted" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1) &
  pid=$!
  temp=""
  for _ in $(seq 6000); do
    temp=$(find "$work/interrupted" -name '~mvl*.tmp' | head -1)
    [ -n "$temp" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.01
  done
  if [ -n "$temp" ] && kill -STOP $pid 2>/dev/null && [ -e "$temp" ]; then
    kill -INT $pid
    kill -CONT $pid
    # Under job control a wait also ends when the job stops: wait again for its end.
    status=0
    wait $pid || status=$?
    for _ in 1 2 3; do
      [ $status = $((128 + $(kill -l STOP))) ] || break
      status=0
      wait $pid || status=$?
    done
    caught=1
    break
  fi
  wait $pid || true
done
set +m
[ $caught = 1 ] || fail "Ctrl+C: the temporary file never showed while the program ran"
[ -z "$(find "$work/interrupted" -name '~mvl*.tmp')" ] || fail "Ctrl+C left $(ls -A "$work/interrupted")"

# The version strings come from the resource of morvelin.exe.
winexe --version | tr -d '\r' >"$work/version.win" || fail "--version failed"
printf 'Morvelin 0.14\nAutoCAD script producer 0.14.0.10\n' >"$work/version.expected"
cmp -s "$work/version.win" "$work/version.expected" ||
  fail "--version shows: $(cat "$work/version.win")"
"$work/linux/morvelin" --version | cmp -s - "$work/version.win" ||
  fail "--version differs from the Linux program"

echo "wine checks done ($((SECONDS - start)) s)" >&2

# The window, used with mouse and keyboard on a private X display.
if ! "$top/tools/wine-gui-test.sh" "$top/$builddir" "$linux_prog"; then
  fails=$((fails + 1))
fi
echo "window checks done ($((SECONDS - start)) s)" >&2
if [ $fails -ne 0 ]; then
  [ ! -s "$work/stderr.log" ] || { echo "-- the programs' messages:" >&2; cat "$work/stderr.log" >&2; }
  echo "wine-test: $fails check(s) failed" >&2
  exit 1
fi
echo "wine-test: all checks passed" >&2
