#!/usr/bin/env bash
# Runs the real program as a user would: good definitions, broken ones, bad usage.
set -u
prog=$(realpath "$1") # absolute: some checks run in another folder
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
check() { # description, expected status, actual status
    if [ "$2" != "$3" ]; then echo "FAIL: $1 (status $3, expected $2)"; fails=$((fails + 1)); fi
}
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

printf '[Demo]\r\nXo=0\r\nYo=0\r\nXd=10\r\nYd=10\r\nXn=1\r\nYn=1\r\n' >"$dir/defs.ini"
"$prog" grid --section Demo --definitions "$dir/defs.ini" --out "$dir" --at 2008-03-14T09:05:07 >"$dir/out.txt" 2>"$dir/err.txt"
check "grid of a good section" 0 $?
file="$dir/Demo_Blad_080314090507.scr"
[ "$(cat "$dir/out.txt")" = "$file" ] || { echo "FAIL: printed path: $(cat "$dir/out.txt")"; fails=$((fails + 1)); }
[ "$(wc -l <"$file")" = 46 ] || { echo "FAIL: $file has $(wc -l <"$file") lines"; fails=$((fails + 1)); }
[ "$(grep -c $'\r$' "$file")" = 46 ] || { echo "FAIL: not every line ends in CR LF"; fails=$((fails + 1)); }

# A section name that Windows-1252 cannot hold is bad usage, not the section "[?]".
printf '[?]\r\nXn=1\r\n' >"$dir/question.ini"
"$prog" grid --section $'\xd0\xae' --definitions "$dir/question.ini" --stdout >"$dir/out.txt" 2>"$dir/err.txt"
check "grid of a Cyrillic section name" 2 $?
grep -q 'the definitions are Windows-1252 text' "$dir/err.txt" || fail "Cyrillic section: $(cat "$dir/err.txt")"
[ ! -s "$dir/out.txt" ] || fail "Cyrillic section: something was written"

# Binary garbage, an empty file and a folder in place of the file must not crash it.
head -c 20000 /dev/urandom >"$dir/garbage.ini"
"$prog" resolve --section Demo --definitions "$dir/garbage.ini" >/dev/null 2>&1
check "resolve on garbage" 0 $?
"$prog" grid --section '[x]' --definitions "$dir/garbage.ini" --stdout >/dev/null 2>&1
check "grid on garbage" 0 $?
: >"$dir/empty.ini"
"$prog" sections --definitions "$dir/empty.ini" >/dev/null 2>&1
check "sections of an empty file" 0 $?
"$prog" sections --definitions "$dir" >/dev/null 2>&1
check "a folder in place of the file" 1 $?
# A device, a FIFO without a writer and a file above 16 MiB are refused at once: no
# hang, no reading until memory runs out.
mkfifo "$dir/fifo.ini"
truncate -s 16777217 "$dir/large.ini"
for path in /dev/zero "$dir/fifo.ini" "$dir/large.ini"; do
    timeout 60 "$prog" sections --definitions "$path" >/dev/null 2>"$dir/err.txt"
    check "sections of $path" 1 $?
    grep -q "^Cannot open file \"$path\"\. It is .*\.\$" "$dir/err.txt" ||
        { echo "FAIL: message for $path: $(cat "$dir/err.txt")"; fails=$((fails + 1)); }
done
truncate -s 16777216 "$dir/large.ini"
"$prog" sections --definitions "$dir/large.ini" >/dev/null 2>&1
check "a file of exactly 16 MiB" 0 $?

# Out of memory is a message and status 1, not an abort. (AddressSanitizer reserves
# more address space than the limit allows, so its build skips this.)
if ! grep -q __asan_init "$prog"; then
    { printf '[A]\r\n'; yes 'Key=Value' | head -c 15000000; } >"$dir/big.ini"
    (ulimit -d 8000 && exec "$prog" sections --definitions "$dir/big.ini") >/dev/null 2>"$dir/err.txt"
    check "sections with too little memory" 1 $?
    [ "$(cat "$dir/err.txt")" = "Out of memory." ] ||
        { echo "FAIL: out of memory: $(cat "$dir/err.txt")"; fails=$((fails + 1)); }
    "$prog" sections --definitions "$dir/big.ini" >"$dir/out.txt" 2>&1
    check "sections of a 15 MB file" 0 $?
    [ "$(cat "$dir/out.txt")" = "A" ] || { echo "FAIL: sections of a 15 MB file"; fails=$((fails + 1)); }

    # Checking a section costs memory of the order of the file, not of its lines: a small
    # section above 16 MiB of blank lines, in a tenth of the memory its lines would take
    # as one record each.
    { printf '[A]\r\nXn=2\r\n'; head -c 16777200 /dev/zero | tr '\0' '\n'; } >"$dir/blank.ini"
    for args in "grid --section A --stdout" "check --section A" "resolve --explain --section A"; do
        # shellcheck disable=SC2086
        (ulimit -d 150000 && exec "$prog" $args --definitions "$dir/blank.ini") >/dev/null 2>"$dir/err.txt"
        check "${args%% *} of a small section in 16 MiB of blank lines" 0 $?
        [ ! -s "$dir/err.txt" ] || fail "${args%% *} of the blank lines: $(cat "$dir/err.txt")"
    done
fi

printf '[Max]\r\nXn=2147483647\r\nYn=2147483647\r\nXd=1000\r\nYd=1000\r\nXs=1\r\nYs=1\r\n' >"$dir/max.ini"
printf '[Odd]\r\nXn=3\r\nYn=-2147483648\r\nXd=-2147483648\r\nXs=0x7FFFFFFF\r\nXo=-1e300\r\nDecK=-1\r\n' >>"$dir/max.ini"
for kind in grid cross save plot nrurval; do
    "$prog" $kind --section Max --definitions "$dir/max.ini" --out "$dir" >/dev/null 2>&1
    check "$kind of an absurd grid is refused" 1 $?
    "$prog" $kind --section Odd --definitions "$dir/max.ini" --stdout >/dev/null 2>&1
    status=$?
    [ $status -le 1 ] || { echo "FAIL: $kind of extreme values ended with status $status"; fails=$((fails + 1)); }
done

"$prog" grid >/dev/null 2>&1
check "grid without --section" 2 $?

# Standard output that cannot be written (a full disk) is a failure with a message.
for args in "sections" "resolve --section Demo" "grid --section Demo --out $dir" \
            "grid --section Demo --stdout"; do
    # shellcheck disable=SC2086
    "$prog" $args --definitions "$dir/defs.ini" >/dev/full 2>"$dir/err.txt"
    check "$args into a full standard output" 1 $?
    grep -q "Cannot write to standard output" "$dir/err.txt" || fail "$args: $(cat "$dir/err.txt")"
done

# --help, --version and the picture into a full standard output fail as every command does.
for args in "--help" "--version" "preview grid --section Demo --definitions $dir/defs.ini --stdout" \
            "preview grid --section Demo --definitions $dir/defs.ini --out $dir/full.svg"; do
    # shellcheck disable=SC2086
    "$prog" $args >/dev/full 2>"$dir/err.txt"
    check "$args into a full standard output" 1 $?
    [ "$(cat "$dir/err.txt")" = "Cannot write to standard output." ] || fail "$args: $(cat "$dir/err.txt")"
done
rm -f "$dir/full.svg"

# A write refused for the file-size limit is a message and status 1, and leaves no
# temporary file, as a full disk does.
mkdir "$dir/sig"
printf '[Wide]\r\nXn=30\r\nYn=30\r\n' >"$dir/wide.ini"
for what in grid "preview grid"; do
    # shellcheck disable=SC2086
    (ulimit -f 10 && exec "$prog" $what --section Wide --definitions "$dir/wide.ini" --out "$dir/sig/") \
        >/dev/null 2>"$dir/err.txt"
    check "$what past the file-size limit" 1 $?
    grep -q "^Cannot create file \"$dir/sig/Wide_.*\"\. File too large\.\$" "$dir/err.txt" ||
        fail "$what past the file-size limit: $(cat "$dir/err.txt")"
    [ -z "$(ls -A "$dir/sig")" ] || fail "$what past the file-size limit left $(ls -A "$dir/sig")"
done

# The picture goes to the next free name when its name is taken, and that name is printed.
echo OLD >"$dir/p.svg"
"$prog" preview grid --section Demo --definitions "$dir/defs.ini" --out "$dir/p.svg" >"$dir/out.txt" 2>"$dir/err.txt"
check "preview into a taken name" 0 $?
[ "$(cat "$dir/out.txt")" = "$dir/p-2.svg" ] || fail "preview printed $(cat "$dir/out.txt")"
[ "$(cat "$dir/p.svg")" = OLD ] && [ -s "$dir/p-2.svg" ] || fail "preview into a taken name"

# Text from the file reaches the terminal with its control characters made visible.
printf '[A\033]0;PWNED\007\033[2J]\r\n' >"$dir/esc.ini"
[ "$("$prog" sections --definitions "$dir/esc.ini")" = 'A\x1b]0;PWNED\x07\x1b[2J' ] ||
    fail "sections printed $("$prog" sections --definitions "$dir/esc.ini" | od -c | head -3)"
"$prog" preview grid --section $'Demo\r\nX' --definitions "$dir/defs.ini" --stdout >/dev/null 2>"$dir/err.txt"
check "preview of a section name with CR LF" 2 $?
! grep -q $'\r' "$dir/err.txt" || fail "preview echoed a raw CR"

# A folder whose name Windows-1252 cannot hold gets the file, named or current, never the
# folder of the header's "?" copy; the header's path line is said to be inexact.
mkdir -p "$dir/uni/дир" "$dir/uni/???"
"$prog" grid --section Demo --definitions "$dir/defs.ini" --out "$dir/uni/дир/" --at 2008-03-14T09:05:07 >"$dir/out.txt" 2>"$dir/err.txt"
check "grid into a Cyrillic folder" 0 $?
[ "$(cat "$dir/out.txt")" = "$dir/uni/дир/Demo_Blad_080314090507.scr" ] || fail "printed path: $(cat "$dir/out.txt")"
[ -f "$dir/uni/дир/Demo_Blad_080314090507.scr" ] || fail "no file in the Cyrillic folder"
grep -qa "^; Script saved: $dir/uni/???/Demo_Blad_080314090507.scr"$'\r$' "$dir/uni/дир/Demo_Blad_080314090507.scr" ||
    fail "the header's path line"
grep -q '^warning: The header names the file ".*/uni/???/Demo_Blad_080314090507.scr": ' "$dir/err.txt" ||
    fail "no warning of the inexact path line: $(cat "$dir/err.txt")"
(cd "$dir/uni/дир" && "$prog" nrurval --section Demo --definitions "$dir/defs.ini" --at 2008-03-14T09:05:07) >"$dir/out.txt" 2>&1
check "nrurval into the current Cyrillic folder" 0 $?
[ -f "$dir/uni/дир/Demo_NrUrval_080314090507.txt" ] || fail "no file in the current Cyrillic folder"
[ -z "$(ls -A "$dir/uni/???")" ] || fail "the \"?\" folder got $(ls -A "$dir/uni/???")"

# A symbolic link at the output's name (planted in a shared folder, say) is never written
# through: the output takes the next free name, and the link and its target stay.
mkdir "$dir/links"
printf 'victim\n' >"$dir/victim"
ln -s "$dir/victim" "$dir/links/Demo_Blad_080314090507.scr"
"$prog" grid --section Demo --definitions "$dir/defs.ini" --out "$dir/links" --at 2008-03-14T09:05:07 >"$dir/out.txt" 2>"$dir/err.txt"
check "grid beside a planted link" 0 $?
[ "$(cat "$dir/out.txt")" = "$dir/links/Demo_Blad_080314090507-2.scr" ] || fail "printed path: $(cat "$dir/out.txt")"
[ "$(cat "$dir/victim")" = victim ] || fail "the link's target was overwritten"
[ -L "$dir/links/Demo_Blad_080314090507.scr" ] || fail "the link was replaced"

# A grid of 20 million cells: the save selection and the cell list make their labels one
# at a time, so their memory stays near the size of their output (the cell list is about
# 209 MB, the save script a few hundred bytes). Address sanitizer builds reserve far more
# address space than any limit would allow, so they skip this.
printf '[Big]\r\nXn=20000000\r\nYn=1\r\nNrUrval=B11\r\n' >"$dir/big.ini"
if ! ldd "$prog" 2>/dev/null | grep -q libasan; then
    mkdir "$dir/big"
    for kind in save nrurval; do
        (ulimit -v 400000 && "$prog" $kind --section Big --definitions "$dir/big.ini" --out "$dir/big" >/dev/null 2>"$dir/err.txt")
        check "$kind of 20 million cells within 400 MB" 0 $?
    done
    [ "$(grep -c 'RUTA' "$dir"/big/Big_Save_*.scr)" = 1 ] || fail "the save script of Big does not hold its one cell"
    rm -rf "$dir/big"
fi

# An interrupted request removes its temporary file. The program is caught while it writes
# the large cell list: stopped once its hidden temporary file shows, then interrupted.
# (Job control, so that the program in the background does not start with SIGINT ignored.)
set -m
for signal in TERM INT; do
    caught=0
    for attempt in 1 2 3; do
        rm -rf "$dir/int" && mkdir "$dir/int"
        "$prog" nrurval --section Big --definitions "$dir/big.ini" --out "$dir/int" >/dev/null 2>&1 &
        pid=$!
        temp=""
        for _ in $(seq 3000); do
            temp=$(find "$dir/int" -name '.*' -type f | head -1)
            [ -n "$temp" ] && break
            kill -0 $pid 2>/dev/null || break
            sleep 0.01
        done
        if [ -n "$temp" ] && kill -STOP $pid 2>/dev/null && [ -e "$temp" ]; then
            kill -$signal $pid
            kill -CONT $pid
            wait $pid
            status=$?
            # Under job control a wait also ends when the job stops: wait again for its end.
            for _ in 1 2 3; do
                [ $status = $((128 + $(kill -l STOP))) ] || break
                wait $pid
                status=$?
            done
            check "nrurval interrupted by SIG$signal" $((128 + $(kill -l $signal))) $status
            caught=1
            break
        fi
        wait $pid
    done
    [ $caught = 1 ] || fail "SIG$signal: the temporary file never showed while the program ran"
    left=$(find "$dir/int" -name '.*' -type f)
    [ -z "$left" ] || fail "SIG$signal left $left"
done
set +m

"$prog" --version | grep -q "0.14" || { echo "FAIL: --version"; fails=$((fails + 1)); }

[ $fails -eq 0 ] && echo "cli_process: all checks passed"
exit $fails
