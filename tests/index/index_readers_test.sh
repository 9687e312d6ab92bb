#!/usr/bin/env bash
# The sheet index read back by real GIS and CAD readers (GDAL's ogrinfo, ezdxf, Python's
# csv module), on the example sections and a grid of 300 x 300, and compared cell for
# cell with the save script and the cell list of the same section.
set -u
prog=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
python=/usr/bin/python3 # Debian's, which has ezdxf
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# ezdxf brings in matplotlib, which writes its configuration and font cache into the
# home folder; the test keeps them in its own.
export MPLCONFIGDIR="$dir/matplotlib" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
for tool in ogrinfo "$python"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (tools/install-deps.sh installs it)"; exit 1; }
done
"$python" -c 'import ezdxf' 2>/dev/null || { echo "FAIL: python3-ezdxf missing (tools/install-deps.sh installs it)"; exit 1; }
at=2008-03-14T09:05:07

# The example definitions (as the window shows them without a file), with a
# coordinate system added to one section, and a large grid with odd sizes and an
# origin off the integers, so that corners need every digit.
tail -n +2 "$top/fuzz/corpus/definitions/examples-r-test" | sed 's/^\[S-Test-1:500\]\r$/[S-Test-1:500]\r\nCrs=EPSG:3006\r/' >"$dir/defs.ini"
printf '[Big]\r\nXo=500000.125\r\nYo=6400000.1\r\nXd=333\r\nYd=-251\r\nXn=300\r\nYn=300\r\nCrs=EPSG:3006\r\nDwgFormat=%%-5s\r\nDwgPrefix=B-\r\nLayL=INDEX\r\n' >>"$dir/defs.ini"
# Texts that need quotes in the CSV, each thing alone (a comma, a quote, blanks at the end
# or the start; line breaks cannot come from definitions), and texts that DXF and CAD
# programs read as codes: each must read back as the same text in every format.
sed 's/$/\r/' >>"$dir/defs.ini" <<'DEFS'
[Comma]
Xd=10
Yd=10
Xn=2
Yn=2
DwgPrefix=A,B-
[Quote]
Xd=10
Yd=10
Xn=2
Yn=1
PrefixC=Q"
[BlankEnd]
Xd=10
Yd=10
Xn=2
Yn=1
DwgFormat=%-6s
[BlankStart]
Xd=10
Yd=10
Xn=2
Yn=1
DwgFormat=%6s
[DxfCodes]
Xd=10
Yd=10
Xn=9
Yn=1
PrefixC=.
Xl=^J,^@,%%u,%%d,50%,%%%,a^,^ ,%%123
DwgSuffix=%%c
DEFS

fails=0
for section in "R-Test-1:200" "S-Test-1:500" Big Comma Quote BlankEnd BlankStart DxfCodes; do
  for kind in save nrurval; do
    "$prog" $kind --section "$section" --definitions "$dir/defs.ini" --at $at --stdout \
      >"$dir/$kind" 2>/dev/null || { echo "FAIL: $kind of $section"; fails=$((fails + 1)); }
  done
  for format in geojson dxf csv; do
    "$prog" index --format $format --section "$section" --definitions "$dir/defs.ini" \
      --at $at --stdout >"$dir/index.$format" 2>/dev/null ||
      { echo "FAIL: index $format of $section"; fails=$((fails + 1)); }
  done
  "$python" "$here/check_index.py" "$section" "$dir" || fails=$((fails + 1))
done
[ $fails -eq 0 ] && echo "index readers: all checks passed"
exit $((fails > 0))
