#!/usr/bin/env bash
# The example section's grid, cross and save previews, and a grid over an area, made by the
# real program, must be SVG that librsvg reads and renders; the PNGs stay in OUT_DIR. The pictures committed
# in the docs folder must be the ones the program makes now.
#   preview_render_test.sh PROGRAM OUT_DIR DOCS_DIR
set -u
prog=$1 out=$2 docs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/install-deps.sh"; exit 1; }

# A copy of the program without a definition file beside it uses the example definitions.
cp "$prog" "$work/morvelin"
mkdir -p "$out"
for kind in grid cross save; do
    svg="$out/preview_$kind.svg" png="$out/preview_$kind.png"
    rm -f "$svg" "$png"
    (cd "$work" && ./morvelin preview $kind --section "R-Test-1:200" --out "$svg") >/dev/null 2>"$work/err" ||
        { fail "$kind: the program failed: $(cat "$work/err")"; continue; }
    grep -q 'not understood: nothing' "$svg" || fail "$kind: the reader did not understand all"
    rsvg-convert --format png -o "$png" "$svg" 2>"$work/err" || fail "$kind: librsvg: $(cat "$work/err")"
    [ -s "$png" ] || fail "$kind: no PNG"
done

for kind in grid save; do
    cmp -s "$out/preview_$kind.svg" "$docs/preview-$kind.svg" ||
        fail "docs/preview-$kind.svg is not the current picture; refresh it with:" \
             "morvelin preview $kind --section R-Test-1:200 --out docs/preview-$kind.svg" \
             "(without a morvelin.ini beside the program)"
done

# A section with an area: the area is drawn under the grid as one path of its outer ring and
# its hole, filled by the even-odd rule so that the hole stays open.
cat >"$work/area.geojson" <<'JSON'
{"type": "Polygon", "coordinates": [[[50, 50], [450, 50], [450, 350], [50, 350], [50, 50]],
 [[150, 150], [250, 150], [250, 250], [150, 250], [150, 150]]]}
JSON
printf '[Area]\r\nXo=0\r\nYo=0\r\nXd=100\r\nYd=100\r\nXn=5\r\nYn=4\r\nArea=area.geojson\r\n' >"$work/area.ini"
svg="$out/preview_area.svg" png="$out/preview_area.png"
rm -f "$svg" "$png"
if (cd "$work" && ./morvelin preview grid --section Area --definitions area.ini --out "$svg") \
    >/dev/null 2>"$work/err"; then
    grep -q '<path class="f r" d="M[^"]*Z M[^"]*Z"' "$svg" ||
        fail "area: no path of the outer ring and its hole in $svg"
    grep -q '\.r{fill-rule:evenodd}' "$svg" || fail "area: the hole would be filled"
    rsvg-convert --format png -o "$png" "$svg" 2>"$work/err" || fail "area: librsvg: $(cat "$work/err")"
else
    fail "area: the program failed: $(cat "$work/err")"
fi

[ $fails -eq 0 ] && echo "preview_render: all checks passed ($out/preview_*.png)"
exit $fails
