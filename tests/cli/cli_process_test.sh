#!/usr/bin/env bash
# Runs the real program as a user would: good definitions, broken ones, bad usage.
set -u
prog=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
check() { # description, expected status, actual status
    if [ "$2" != "$3" ]; then echo "FAIL: $1 (status $3, expected $2)"; fails=$((fails + 1)); fi
}

printf '[Demo]\r\nXo=0\r\nYo=0\r\nXd=10\r\nYd=10\r\nXn=1\r\nYn=1\r\n' >"$dir/defs.ini"
"$prog" grid --section Demo --definitions "$dir/defs.ini" --out "$dir" --at 2008-03-14T09:05:07 >"$dir/out.txt" 2>"$dir/err.txt"
check "grid of a good section" 0 $?
file="$dir/Demo_Blad_080314090507.scr"
[ "$(cat "$dir/out.txt")" = "$file" ] || { echo "FAIL: printed path: $(cat "$dir/out.txt")"; fails=$((fails + 1)); }
[ "$(wc -l <"$file")" = 46 ] || { echo "FAIL: $file has $(wc -l <"$file") lines"; fails=$((fails + 1)); }
[ "$(grep -c $'\r$' "$file")" = 46 ] || { echo "FAIL: not every line ends in CR LF"; fails=$((fails + 1)); }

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
"$prog" --version | grep -q "0.14" || { echo "FAIL: --version"; fails=$((fails + 1)); }

[ $fails -eq 0 ] && echo "cli_process: all checks passed"
exit $fails
