#!/usr/bin/env bash
# Uses the window of morvelin.exe as a person would, under wine on a private X display
# (Xvfb), in a private, throw-away wine prefix: clicks and typing at the layout's places
# with xdotool, closing with the close button's message. Checks the definition file of
# the first run, the five outputs against the Linux command line, the output memo's text
# copied to the clipboard, the registry values after closing, what a second start
# restores, the error box of a missing folder, and a walk by the keyboard alone (access
# keys, Tab, Enter on the five buttons, Shift+F10 and Return on the output memo for the
# picture window, the reason for a missing section read in the memo), the sheet index from
# the memo's menu, and the picture window beside it (F5, drawn again as the editor is typed
# in, zoomed by the wheel at the pointer, closed and its place kept, the keys back in the
# editor), the end of the session while the user types in the editor, cells chosen by
# Ctrl+click in the picture window, and a large file that goes into the editor while the
# window shows (read-only until it is all in).
# Keeps screenshots in the Windows build folder.
#   tools/wine-gui-test.sh [WINDOWS_BUILD_DIR] [LINUX_PROGRAM]
#   (defaults: build-win, build/app/morvelin)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
builddir=$(cd "${1:-$top/build-win}" && pwd)
linux_prog=$(realpath "${2:-$top/build/app/morvelin}")
. "$top/tools/private-display.sh"
. "$top/tools/wine-env.sh"
# python3-xlib is Debian's, for Debian's python.
python=/usr/bin/python3
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

wine_prefix_start
work=$(mktemp -d)
window_pid=""
cleanup() {
  [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null || true
  wine_prefix_remove
  private_display_stop
  rm -rf "$work"
}
trap cleanup EXIT

fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }
# Polls a command until it succeeds: wait_for SECONDS WHAT COMMAND...
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    if [ $SECONDS -ge $end ]; then
      fail "timed out after $limit s waiting for $what"
      return 1
    fi
    sleep 0.2
  done
}
# Gives up at once: later steps would only repeat the failure.
give_up() {
  fail "$*"
  import -window root "$builddir/morvelin-failure.png" 2>/dev/null &&
    echo "the screen at that moment: $builddir/morvelin-failure.png" >&2
  echo "wine-gui-test: $fails check(s) failed" >&2
  exit 1
}

# A private display, on the first free number.
private_display_start || give_up "no X display"

start=$SECONDS
# One wine server for both runs, so the registry can be read between them.
wine_prefix_boot || give_up "no wine prefix"
echo "wine prefix on $DISPLAY ready ($((SECONDS - start)) s)" >&2

app=$work/app out=$work/out got=$work/got
mkdir -p "$app" "$out" "$got" "$work/linux"
cp "$builddir/app/morvelin.exe" "$builddir/app/help.html" "$app/"
cp "$linux_prog" "$work/linux/morvelin"
winout=$("$wine" winepath -w "$out" 2>/dev/null | tr -d '\r')
[ -n "$winout" ] || give_up "winepath gave no Windows path for $out"
title="Morvelin v0.14"
box_title="Vadovuv Ozezori-Zezire"

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
# The picture window's title starts with its section in brackets.
picture_window() { xdotool search --onlyvisible --name '^\[' 2>/dev/null | head -1; }
has_picture_window() { [ -n "$(picture_window)" ]; }
close_picture_window() {
  local id
  id=$(picture_window)
  [ -n "$id" ] || return 0
  "$python" "$top/tools/x-close-window.py" "$id"
  wait_for 20 "the picture window to close" eval '! has_picture_window' || true
}
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}
ended() { ! running "$1"; }

# Starts the program without arguments; sets window (X id) and X, Y (client area on screen).
start_window() {
  (cd "$app" && exec "$wine" ./morvelin.exe) >>"$work/window.log" 2>&1 &
  window_pid=$!
  wait_for 60 "the window \"$title\"" has_window "$title" || give_up "the window did not open"
  window=$(visible_window "$title")
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ "$WIDTH x $HEIGHT" = "722 x 652" ] || fail "client area $WIDTH x $HEIGHT, not 722 x 652"
}

# Closes the window with its close button's message and waits for the program to end.
close_window() {
  "$python" "$top/tools/x-close-window.py" "$window"
  wait_for 30 "morvelin.exe to end" ended "$window_pid" || give_up "the window did not close"
  local status=0
  wait "$window_pid" || status=$?
  window_pid=""
  [ $status -eq 0 ] || fail "morvelin.exe ended with status $status"
}

# Mouse and keyboard at places of the client area, as the layout gives them.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
keys() { xdotool key --delay 60 "$@" 2>/dev/null; }
typed() { xdotool type --delay 30 "$1" 2>/dev/null; }
editor=(160 200) section_box=(100 404) folder_box=(160 452) memo=(360 590)
declare -A button=([grid]="63 503" [cross]="183 503" [save]="303 503" [plot]="442 503" [nrurval]="642 503")
declare -A word=([grid]=_Blad_ [cross]=_Kryss_ [save]=_Save_ [plot]=_Save_ [nrurval]=_NrUrval_)

# Whether the folder box shows pure red text, from a screenshot of its place.
folder_is_red() {
  local red
  red=$(import -window root -crop "305x24+$((X + 8))+$((Y + 440))" +repage -depth 8 txt:- 2>/dev/null |
    grep -c '#FF0000') || true
  [ "${red:-0}" -gt 10 ]
}

# One type/type-and-value line of the settings key, as wine's own reg tool reads it.
registry_value() {
  "$wine" reg query 'HKCU\Software\Norvalde\morvelin' /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}\(REG_[A-Z_]*\) \{4\}\(.*\)\$/\1 \2/p"
}
check_registry() { # NAME "TYPE VALUE"
  local got
  got=$(registry_value "$1")
  [ "$got" = "$2" ] || fail "registry value $1 is \"$got\", not \"$2\""
}

one_output() { [ "$(find "$out" -maxdepth 1 -type f -name "*$1*" | wc -l)" -eq 1 ]; }

# Presses the button of KIND (clicks it, or types the KEYS given), waits for its file,
# moves it to $got/KIND and compares it with the Linux command line's output for the same
# section, folder and time.
press_and_compare() { # KIND SECTION [KEYS...]
  local kind=$1 section=$2
  shift 2
  if [ $# -gt 0 ]; then
    keys "$@"
  else
    # shellcheck disable=SC2086
    click ${button[$kind]}
  fi
  wait_for 30 "the $kind file" one_output "${word[$kind]}" || return 0
  local file name stamp at
  file=$(find "$out" -maxdepth 1 -type f -name "*${word[$kind]}*")
  name=$(basename "$file")
  mv "$file" "$got/$kind"
  stamp=${name##*_}
  stamp=${stamp%.*}
  [[ $stamp =~ ^[0-9]{12}$ ]] || { fail "$kind: no time stamp in $name"; return 0; }
  at="20${stamp:0:2}-${stamp:2:2}-${stamp:4:2}T${stamp:6:2}:${stamp:8:2}:${stamp:10:2}"
  (cd "$work/linux" && ./morvelin "$kind" --section "$section" --out "$winout\\" --at "$at" --stdout) \
    >"$work/$kind.linux" 2>>"$work/linux.log" || fail "$kind: the Linux program failed"
  # The Linux program ends a folder with its own separator, so its path line reads
  # "<folder>\/<name>"; the window's reads "<folder>\<name>".
  FOLDER="$winout\\" perl -pi -e 's/\Q$ENV{FOLDER}\E\//$ENV{FOLDER}/' "$work/$kind.linux"
  if ! cmp -s <(sed 2d "$got/$kind") <(sed 2d "$work/$kind.linux"); then
    fail "$kind: the window's file $name differs from the Linux program's"
    diff <(sed 2d "$got/$kind" | cat -A) <(sed 2d "$work/$kind.linux" | cat -A) | head -10 >&2 || true
  fi
  sed -n 2p "$got/$kind" | grep -qa $'^; .* / .*\r$' || fail "$kind: header line 2 malformed"
}

# --- First run: no settings, no definition file.
start_window
dx=$((X - 586)) dy=$((Y - 141))
[ ! -e "$app/morvelin.ini" ] || fail "a definition file before the editor was left"
# Leaving the editor writes the example definitions.
click "${folder_box[@]}"
wait_for 20 "the definition file" test -s "$app/morvelin.ini" || true
if [ -f "$app/morvelin.ini" ]; then
  [ "$(wc -l <"$app/morvelin.ini")" -eq 67 ] || fail "definition file: $(wc -l <"$app/morvelin.ini") lines, not 67"
  [ "$(grep -c $'\r$' "$app/morvelin.ini")" -eq 67 ] || fail "definition file: not every line ends with CR LF"
  # The same definitions as the examples the Linux program uses without a file.
  for s in "R-Test-1:200" "S-Test-1:500"; do
    cmp -s <("$work/linux/morvelin" resolve --section "$s" 2>/dev/null) \
      <("$work/linux/morvelin" resolve --section "$s" --definitions "$app/morvelin.ini" 2>/dev/null) ||
      fail "definition file: section $s differs from the example definitions"
  done
fi
# The folder by its access key (the text is selected for replacing), typed without its
# backslash; Shift+Tab goes back to the section box, and leaving the folder box
# completes the folder.
keys alt+s
typed "$winout"
keys shift+Tab
typed "R-Test-1:200"
for kind in grid cross save plot nrurval; do
  press_and_compare "$kind" "R-Test-1:200"
done
# The output memo shows the last file's lines: selected whole with the keyboard and
# copied, they are the file's text (the X clipboard has it as UTF-8).
click "${memo[@]}"
keys ctrl+a ctrl+c
if "$python" "$top/tools/x-clipboard.py" >"$work/memo.txt"; then
  cmp -s <(tr -d '\r' <"$work/memo.txt"; echo) <(iconv -f CP1252 -t UTF-8 "$got/nrurval" | tr -d '\r') ||
    fail "the output memo's copied text differs from the file $got/nrurval"
else
  fail "nothing on the clipboard after Ctrl+A, Ctrl+C in the output memo"
fi
folder_is_red && fail "an existing folder is shown in red"
import -window root -crop "722x652+$X+$Y" +repage "$builddir/morvelin-window.png" ||
  fail "no screenshot"
close_window
check_registry WinTop "REG_DWORD 0x8d"
check_registry WinLeft "REG_DWORD 0x24a"
check_registry Use "REG_SZ R-Test-1:200"
check_registry Root "REG_SZ $winout\\"
echo "first run done ($((SECONDS - start)) s)" >&2

# --- Second run: the position, section and folder come back.
"$wine" reg add 'HKCU\Software\Norvalde\morvelin' /v WinLeft /t REG_DWORD /d 40 /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Norvalde\morvelin' /v WinTop /t REG_DWORD /d 30 /f >/dev/null 2>&1
start_window
[ "$X,$Y" = "$((40 + dx)),$((30 + dy))" ] ||
  fail "second start at $X,$Y, not at the stored 40,30 (client area at $((40 + dx)),$((30 + dy)))"
# The restored section and folder name the file.
click ${button[grid]}
wait_for 30 "the grid file of the restored section" one_output "R-Test-1200_Blad_" &&
  mv "$out"/R-Test-1200_Blad_* "$got/"
# The tab order from the editor, which takes no Tab as text: the section box, the folder
# box (a missing folder), where Alt+letters without a label do nothing and type nothing,
# then the grid button, pressed by Space.
cp "$app/morvelin.ini" "$work/first.ini"
click "${editor[@]}"
keys Tab
typed "S-Test-1:500"
keys Tab
typed "$winout\\missing\\"
keys alt+m alt+h Tab space
if wait_for 20 "the error box \"$box_title\"" has_window "$box_title"; then
  wait_for 10 "the missing folder in red" folder_is_red || true
  import -window root "$builddir/morvelin-error.png" || fail "no screenshot of the error box"
  keys Return
  wait_for 20 "the error box to close" eval '! has_window "$box_title"' || true
fi
cmp -s "$app/morvelin.ini" "$work/first.ini" || fail "the definition file changed (a Tab in the editor?)"
[ ! -e "$out/missing" ] || fail "the missing folder was created"
[ -z "$(ls -A "$out")" ] || fail "stray files in the output folder: $(ls -A "$out")"
close_window
check_registry WinTop "REG_DWORD 0x1e"
check_registry WinLeft "REG_DWORD 0x28"
check_registry Use "REG_SZ S-Test-1:500"
check_registry Root "REG_SZ $winout\\missing\\"
echo "second run done ($((SECONDS - start)) s)" >&2

# --- Third run: the keyboard alone. Access keys reach the boxes (their text selected for
# replacing), Tab goes on to each button, Enter presses it; Shift+F10 on the output memo
# opens its menu and Return previews; leaving the section box with a missing section
# puts the reason in the memo.
start_window
copied_memo() { # the output memo's text, selected and copied from the keyboard
  keys ctrl+a ctrl+c
  "$python" "$top/tools/x-clipboard.py" 2>/dev/null | tr -d '\r'
}
keys alt+u
typed "R-Test-1:200"
keys alt+s
typed "$winout"
for kind in grid cross save plot; do
  press_and_compare "$kind" "R-Test-1:200" Tab Return
done
keys Tab shift+F10
sleep 1
keys Return
# The memo's preview is the picture window, on the section and kind of the last script;
# its menu still writes the picture as SVG for the browser (Alt+V, O).
picture_title() { "$wine" "$builddir/tests/gui/win32/picture_window_text.exe" 2>/dev/null | tr -d '\r' | sed -n 1p; }
if wait_for 20 "the picture window" has_picture_window; then
  [[ $(picture_title) == "[R-Test-1:200] "*Plot ]] || fail "the memo's preview shows \"$(picture_title)\""
  keys alt+v o
fi
preview_file() { find "$WINEPREFIX/drive_c" -name 'morvelin-preview-*.svg' -size +1k 2>/dev/null | head -1; }
if wait_for 20 "the preview's picture" test -n "$(preview_file)"; then
  grep -q '<svg' "$(preview_file)" || fail "the preview's picture is no SVG"
fi
# Where no program opens the picture, an error box says so.
for _ in $(seq 25); do has_window "$box_title" && break; sleep 0.2; done
if has_window "$box_title"; then
  import -window root "$builddir/morvelin-preview-error.png" || true
  keys Return
  wait_for 20 "the error box to close" eval '! has_window "$box_title"' || true
fi
close_picture_window
click "${memo[@]}"
memo_text=$(copied_memo)
[[ $memo_text == "Preview of [R-Test-1:200] written to \""*".svg\"" ]] ||
  fail "the memo does not say where the preview went: \"$memo_text\""
# "Export sheet index..." (the memo menu's second item), then CSV (its access key in the
# menu that asks): the index lands in the folder with the Linux program's bytes.
keys shift+F10
sleep 1
keys Down Return
sleep 1
keys c
if wait_for 30 "the sheet index" one_output _Index_; then
  index=$(find "$out" -maxdepth 1 -type f -name "*_Index_*")
  stamp=${index##*_}
  stamp=${stamp%.*}
  at="20${stamp:0:2}-${stamp:2:2}-${stamp:4:2}T${stamp:6:2}:${stamp:8:2}:${stamp:10:2}"
  [[ $index == *.csv ]] || fail "the index is no CSV: $index"
  (cd "$work/linux" && ./morvelin index --format csv --section "R-Test-1:200" --out "$winout\\" \
    --at "$at" --stdout) | cmp -s - "$index" ||
    fail "the window's sheet index differs from the Linux program's"
  rm -f "$index"
fi
press_and_compare nrurval "R-Test-1:200" Tab Tab Return
keys alt+u
typed "R-Tset-1:200"
keys Tab Tab Tab Tab Tab Tab
memo_text=$(copied_memo)
[[ $memo_text == *"did you mean [R-Test-1:200]?"* ]] ||
  fail "leaving the section box put no reason in the memo: \"$memo_text\""
# The reason as the section box's hint, over its text field: whole, in lines.
xdotool mousemove --window "$window" "${section_box[@]}" 2>/dev/null
sleep 2
import -window root -crop "722x652+$X+$Y" +repage "$builddir/morvelin-hint.png" || fail "no screenshot"
# Lines with findings marked in the editor once it is left, the findings as the hint of
# the line under the pointer (a screenshot; the wine test of the window checks both).
keys alt+i ctrl+End
typed "Xq=1"
keys Return alt+u
xdotool mousemove --window "$window" 30 341 2>/dev/null
sleep 2
import -window root -crop "722x652+$X+$Y" +repage "$builddir/morvelin-marks.png" || fail "no screenshot"
close_window
echo "third run done ($((SECONDS - start)) s)" >&2

# Starts the window and opens the picture of R-Test-1:200 by F5; sets picture (X id) and
# PX, PY, PWIDTH, PHEIGHT.
start_with_picture() {
  start_window
  keys alt+u
  typed "R-Test-1:200"
  keys F5
  wait_for 20 "the picture window" has_picture_window || give_up "F5 opened no picture window"
  picture=$(picture_window)
  eval "$(xdotool getwindowgeometry --shell "$picture" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | sed 's/^/P/')"
}

# --- Fourth run: the picture window beside the main window, as a user looks around in it.
start_with_picture
# What the foot bar says, and the picture on the screen.
foot_text() { "$wine" "$builddir/tests/gui/win32/picture_window_text.exe" 2>/dev/null | tr -d '\r' | sed -n 2p; }
# The picture window as its pixels (NAME.txt) and as a screenshot to look at (NAME.png
# in the build folder).
picture_shot() {
  import -window root -crop "${PWIDTH}x${PHEIGHT}+$PX+$PY" +repage -depth 8 txt:- >"$work/$1.txt"
  import -window root -crop "${PWIDTH}x${PHEIGHT}+$PX+$PY" +repage "$builddir/$1.png"
}
# The lines standing upright through the middle of the picture: runs of columns with no
# white or light fill (cells left out, the area) from a third to two thirds of the window's
# height (no text is that tall).
upright_lines() {
  awk -F'[,: ]+' -v h="$PHEIGHT" -v w="$PWIDTH" '
    NR > 1 && $2 >= h / 3 && $2 < h * 2 / 3 && match($0, /#[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]/) {
      hex = substr($0, RSTART + 1, 6); light = 1
      for (i = 1; i <= 5; i += 2) if (index("0123456789ABC", substr(hex, i, 1)) > 0) light = 0
      if (light) white[$1] = 1 }
    END { n = 0; was = 0
          for (x = 0; x < w; x++) { line = !(x in white); if (line && !was) n++; was = line }
          print n }' "$work/$1.txt"
}
[ "$(picture_title)" = "[R-Test-1:200] Rutn$(printf '\xc3\xa4')t / Grid" ] ||
  fail "the picture window is titled \"$(picture_title)\""
main_right=$((X + 722))
[ $((PX + PWIDTH)) -le "$X" ] || [ "$PX" -ge "$main_right" ] ||
  fail "the picture window ($PX..$((PX + PWIDTH))) stands over the main window ($X..$main_right)"
sleep 1
picture_shot morvelin-picture
[ "$(upright_lines morvelin-picture)" = 8 ] ||
  fail "the grid of 7 columns shows $(upright_lines morvelin-picture) upright lines, not 8"
import -window root "$builddir/morvelin-picture-beside.png" || true
# Xn=3 typed over the line "Xn=7" of the editor: three columns once typing pauses.
click "${editor[@]}"
keys ctrl+Home Down Down Down Down Down Down Down Home shift+End
typed "Xn=3"
sleep 2
picture_shot morvelin-picture-typed
[ "$(upright_lines morvelin-picture-typed)" = 4 ] ||
  fail "after typing Xn=3 the picture shows $(upright_lines morvelin-picture-typed) upright lines, not 4"
# The wheel zooms at the pointer: the picture changes, the drawing point under the
# pointer stays (the foot bar's coordinates, within a pixel of the view before).
xdotool mousemove --window "$picture" $((PWIDTH / 3)) $((PHEIGHT / 3)) click 1 2>/dev/null
sleep 0.5
before=$(foot_text)
xdotool click 4 click 4 2>/dev/null
sleep 1
after=$(foot_text)
picture_shot morvelin-picture-zoomed
cmp -s "$work/morvelin-picture-typed.txt" "$work/morvelin-picture-zoomed.txt" &&
  fail "the wheel changed nothing in the picture"
awk -v a="$before" -v b="$after" 'BEGIN {
    if (split(a, p, " ") < 4 || split(b, q, " ") < 4 || p[1] != "X" || q[1] != "X") exit 1
    d1 = p[2] - q[2]; d2 = p[4] - q[4]
    exit (d1 * d1 > 4 || d2 * d2 > 4) }' ||
  fail "the foot bar's coordinates under the pointer moved with the wheel: \"$before\", then \"$after\""
close_picture_window
import -window root "$builddir/morvelin-picture-closed.png" 2>/dev/null || true
# The keys go back to the editor, which had them, without a click: "1" typed after "Xn=3".
# (Without a window manager X gives the keys to the window under the pointer: it rests
# on the main window, away from the editor.)
xdotool mousemove --window "$window" 600 300 2>/dev/null
typed "1"
close_window
grep -qa $'^Xn=31\r$' "$app/morvelin.ini" ||
  fail "a key typed after the picture window closed did not reach the editor"
for value in PictureLeft PictureTop PictureWidth PictureHeight; do
  [[ $(registry_value $value) == REG_DWORD* ]] || fail "no registry value $value"
done
echo "fourth run done ($((SECONDS - start)) s)" >&2

# --- Fifth run: the session ends (wineboot --end-session: WM_QUERYENDSESSION, then
# WM_ENDSESSION) while the user is typing in the editor: the program ends, the text typed
# is in the definition file and the settings are stored.
"$wine" reg delete 'HKCU\Software\Norvalde\morvelin' /v WinLeft /f >/dev/null 2>&1
start_window
click "${editor[@]}"
keys ctrl+End
typed "[Typed]"
keys Return
typed "Xn=4"
sleep 0.5
"$wine" wineboot --end-session >>"$work/window.log" 2>&1 || fail "wineboot --end-session failed"
if wait_for 30 "morvelin.exe to end with the session" ended "$window_pid"; then
  status=0
  wait "$window_pid" || status=$?
  window_pid=""
  [ $status -eq 0 ] || fail "morvelin.exe ended with status $status at the session's end"
fi
[ "$(tail -n 2 "$app/morvelin.ini")" = $'[Typed]\r\nXn=4' ] ||
  fail "the text typed before the session ended is not in the definition file: $(tail -n 2 "$app/morvelin.ini" | cat -A)"
check_registry WinLeft "REG_DWORD 0x24a"
echo "fifth run done ($((SECONDS - start)) s)" >&2

# --- Sixth run: Ctrl+click on a cell of the picture puts its label into the section's
# NrUrval in the editor; a plain click does not; Ctrl+Z in the editor takes back the last
# click alone, and closing the window saves the rest.
# The example definitions as first written: the example grid of 7 x 9 cells again.
cp "$work/first.ini" "$app/morvelin.ini"
start_with_picture
sleep 1
# The label of the cell under the pointer at X Y of the picture window, from its foot bar.
cell_at() {
  xdotool mousemove --window "$picture" "$1" "$2" 2>/dev/null
  sleep 0.5
  foot_text | sed -n 's/.*Cell \([^ ]*\) .*/\1/p'
}
# Two cells of the left columns, which the example's NrUrval (columns 3 and 4) leaves out.
first=$(cell_at $((PWIDTH / 5)) $((PHEIGHT / 3)))
second=$(cell_at $((PWIDTH / 5)) $((PHEIGHT * 2 / 3)))
listed=",R34,R35,R36,R44,R45,R46,"
if [[ -n $first && -n $second && $first != "$second" && $listed != *",$first,"* &&
  $listed != *",$second,"* ]]; then
  xdotool mousemove --window "$picture" $((PWIDTH / 5)) $((PHEIGHT / 3)) click 1 2>/dev/null
  xdotool keydown ctrl mousemove --window "$picture" $((PWIDTH / 5)) $((PHEIGHT / 3)) \
    click 1 keyup ctrl 2>/dev/null
  xdotool keydown ctrl mousemove --window "$picture" $((PWIDTH / 5)) $((PHEIGHT * 2 / 3)) \
    click 1 keyup ctrl 2>/dev/null
  sleep 1
  picture_shot morvelin-picture-chosen
  click "${editor[@]}"
  keys ctrl+z
  close_window
  grep -qa "^NrUrval=R34,R35,R36,R44,R45,R46,$first,"$'\r$' "$app/morvelin.ini" ||
    fail "after Ctrl+clicks on $first and $second and one Ctrl+Z: $(grep -a '^NrUrval' "$app/morvelin.ini" | head -1 | cat -A)"
else
  fail "no two cells left out by NrUrval under the pointer: \"$first\", \"$second\""
  close_window
fi
echo "sixth run done ($((SECONDS - start)) s)" >&2

# --- Seventh run: a definition file of 4 MB goes into the editor while the window shows.
# Meanwhile the editor is read-only (grey, as a read-only box is): typing there changes
# nothing, and closing writes nothing of the half-filled editor over the file. Once it is
# all in (white again) typing is saved as ever.
"$python" -c '
import sys
text = []
size = 0
i = 0
while size < 4 * 1024 * 1024:
    section = "[Large-%d:500]\r\nXo=1000\r\nYo=2000\r\nXn=3\r\nYn=4\r\n; %s\r\n" % (i, "x" * 60)
    text.append(section)
    size += len(section)
    i += 1
sys.stdout.buffer.write("".join(text).encode("cp1252"))
' >"$work/large.ini"
# The share of the editor's inside (its right half, past most text) in pure white, and
# whether text is drawn there (black).
editor_pixels() {
  import -window root -crop "140x300+$((X + 170))+$((Y + 50))" +repage -depth 8 txt:- 2>/dev/null
}
editor_white_percent() {
  local white
  white=$(editor_pixels | grep -c '#FFFFFF') || true
  echo $((${white:-0} * 100 / (140 * 300)))
}
editor_loading() { [ "$(editor_white_percent)" -lt 5 ]; }
# White again and its text drawn: the window answers again (keys typed while it is busy
# could be overtaken by the close that follows them).
editor_loaded() {
  local pixels
  pixels=$(editor_pixels)
  [ "$(grep -c '#FFFFFF' <<<"$pixels")" -gt $((140 * 300 / 2)) ] &&
    [ "$(grep -c '#000000' <<<"$pixels")" -gt 50 ]
}
cp "$work/large.ini" "$app/morvelin.ini"
start_window
wait_for 20 "the editor to be drawn" editor_loading ||
  fail "the editor was not read-only after the window opened: was the file loaded at once?"
import -window root "$builddir/morvelin-large-loading.png" 2>/dev/null || true
click "${editor[@]}"
keys ctrl+End
typed "Lost"
close_window
cmp -s "$work/large.ini" "$app/morvelin.ini" ||
  fail "closing while the large file was being loaded changed the file"

start_window
wait_for 20 "the editor to be drawn" editor_loading || true
click "${editor[@]}"
typed "Lost"
keys BackSpace Delete ctrl+x ctrl+v ctrl+z
wait_for 300 "the large file to be loaded" editor_loaded ||
  give_up "the large file was not loaded within 300 s"
import -window root "$builddir/morvelin-large-loaded.png" 2>/dev/null || true
keys ctrl+End
typed "[Typed]"
# Leaving the editor saves; a key at the end of 4 MB takes wine's control a while, and a
# close at once would overtake keys still waiting (the close's message comes first).
click "${folder_box[@]}"
wait_for 60 "the text typed to be saved" eval '[ "$(tail -c 7 "$app/morvelin.ini")" = "[Typed]" ]' || true
close_window
cmp -s <(cat "$work/large.ini"; printf '[Typed]') "$app/morvelin.ini" ||
  fail "after loading the large file the definition file is not the file and the text typed: $(tail -c 80 "$app/morvelin.ini" | cat -A)"
echo "seventh run done ($((SECONDS - start)) s)" >&2

if [ $fails -ne 0 ]; then
  for log in window linux; do
    [ ! -s "$work/$log.log" ] || { echo "-- $log.log:" >&2; cat "$work/$log.log" >&2; }
  done
  echo "wine-gui-test: $fails check(s) failed" >&2
  exit 1
fi
echo "wine-gui-test: all checks passed (screenshots in $builddir)" >&2
