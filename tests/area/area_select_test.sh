#!/usr/bin/env bash
# The cells under an area, end to end with real writers and an independent reader: areas
# made by GDAL's ogr2ogr (a Shapefile converted to GeoJSON, and GeoJSON to DXF), the
# expected cells computed with shapely (box(cell).intersection(area).area > 0), compared
# with `morvelin select`, the sheet index's field "area" (read by ogrinfo and Python's
# csv module), `morvelin fit` and `morvelin check`. The area has edges exactly on cell
# edges, an edge through cell corners, a hole on cell edges, parts that touch the grid
# only along its edge or at its corner, and reaches past the grid.
set -u
prog=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3 # Debian's, which has shapely
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for tool in ogr2ogr ogrinfo "$python"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (tools/install-deps.sh installs it)"; exit 1; }
done
"$python" -c 'import shapely' 2>/dev/null || { echo "FAIL: python3-shapely missing (tools/install-deps.sh installs it)"; exit 1; }

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# The area as a GIS user draws it, written as a Shapefile by ogr2ogr (which turns the outer
# rings clockwise) and converted back to GeoJSON, as GIS exports reach the program. The
# folder has a blank and a non-ASCII name.
areas="$dir/Omr\xc3\xa5de areas"
areas=$(printf "$areas")
mkdir -p "$areas"
cat >"$dir/drawn.geojson" <<'JSON'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"site"},"geometry":{"type":"Polygon","coordinates":[
 [[1100,2100],[1600,2100],[1600,2200],[1800,2400],[2350,2600],[1900,3150],[1250,2800],[1100,2800],[1100,2100]],
 [[1300,2300],[1400,2300],[1400,2500],[1300,2500],[1300,2300]]]}},
{"type":"Feature","properties":{"name":"corner"},"geometry":{"type":"Polygon","coordinates":[
 [[800,1800],[1000,1800],[1000,2000],[800,2000],[800,1800]]]}},
{"type":"Feature","properties":{"name":"edge"},"geometry":{"type":"Polygon","coordinates":[
 [[900,2500],[1000,2500],[1000,2600],[900,2600],[900,2500]]]}},
{"type":"Feature","properties":{"name":"speck"},"geometry":{"type":"Polygon","coordinates":[
 [[2050,2050],[2060,2050],[2060,2060],[2050,2060],[2050,2050]]]}}
]}
JSON
ogr2ogr -f "ESRI Shapefile" -a_srs EPSG:3006 "$dir/site.shp" "$dir/drawn.geojson" ||
  fail "ogr2ogr could not write the Shapefile"
ogr2ogr -f GeoJSON "$areas/site.geojson" "$dir/site.shp" || fail "ogr2ogr could not convert the Shapefile"
# The same area as CAD gets it: GDAL writes polygons to DXF as hatches.
ogr2ogr -f DXF "$areas/site.dxf" "$areas/site.geojson" 2>/dev/null || fail "ogr2ogr could not write the DXF"

printf '%s\r\n' '[Site]' 'Xo=1000' 'Yo=2000' 'Xd=100' 'Yd=100' 'Xn=12' 'Yn=10' 'Crs=EPSG:3006' \
  "Area=$(basename "$areas")/site.geojson" \
  '[Flip]' 'Xo=2200' 'Yo=3000' 'Xd=-100' 'Yd=-100' 'Xn=12' 'Yn=10' 'Xl=1,2,3,4,5,6,7,8,9,10,11,12' \
  "Area=$areas/site.geojson" \
  '[Short]' 'Default=Site' 'Xn=8' 'Yn=6' \
  '[Other]' 'Default=Site' 'Crs=EPSG:3021' \
  '[Dxf]' 'Default=Site' "Area=$(basename "$areas")/site.dxf" >"$dir/defs.ini"
# The definitions are Windows-1252: the folder's name as that encoding spells it.
iconv -f UTF-8 -t CP1252 "$dir/defs.ini" >"$dir/defs1252.ini" && mv "$dir/defs1252.ini" "$dir/defs.ini"

grid_of() { # the section's Xo Yo Xd Yd Xn Yn, as resolve prints them
  "$prog" resolve --section "$1" --definitions "$dir/defs.ini" |
    awk -F= '/^(Xo|Yo|Xd|Yd|Xn|Yn)=/ {v[$1]=$2} END {print v["Xo"], v["Yo"], v["Xd"], v["Yd"], v["Xn"], v["Yn"]}'
}

# select, against shapely. The DXF section needs the DXF area reader (definitions/AreaDxf.cpp).
for section in Site Flip Short Dxf; do
  read -r -a grid <<<"$(grid_of $section)"
  "$prog" nrurval --section $section --definitions "$dir/defs.ini" --stdout >"$dir/labels" 2>/dev/null ||
    fail "cell list of $section"
  expected=$("$python" "$here/area_cells.py" select "$areas/site.geojson" "${grid[@]}" "$dir/labels") ||
    fail "shapely on $section"
  got=$("$prog" select --section $section --definitions "$dir/defs.ini" 2>"$dir/err")
  status=$?
  [ $status -eq 0 ] || fail "select $section: status $status: $(cat "$dir/err")"
  note=""
  [ $section != Dxf ] || note=" (needs the DXF area reader)"
  [ "$got" = "$expected"$'\r' ] || fail "select $section$note:
  got      $got
  expected $expected"
done

# --area overrides the key; the count on standard error.
got=$("$prog" select --section Short --definitions "$dir/defs.ini" --area "$dir/drawn.geojson" 2>"$dir/err")
expected=$("$prog" select --section Short --definitions "$dir/defs.ini" 2>/dev/null)
[ "$got" = "$expected" ] || fail "select --area: $got"
grep -q "^[0-9]* cells of section \[Short\] overlap the area\.$" "$dir/err" || fail "select's count: $(cat "$dir/err")"

# The sheet index's field "area", read by GDAL and by Python's csv module.
read -r -a grid <<<"$(grid_of Site)"
for format in geojson csv; do
  "$prog" index --format $format --section Site --definitions "$dir/defs.ini" --stdout \
    >"$dir/index.$format" 2>/dev/null || fail "index $format"
  "$python" "$here/area_cells.py" index "$areas/site.geojson" "${grid[@]}" "$dir/index.$format" ||
    fails=$((fails + 1))
done

# fit, against the extent shapely reads.
got=$("$prog" fit --area "$areas/site.geojson" --xd 250 --yd 200 --snap 1000)
expected=$("$python" "$here/area_cells.py" fit "$areas/site.geojson" 250 200 1000)
[ "$got" = "$expected" ] || fail "fit: got $got, expected $expected"

# check: an area past the grid, another coordinate system, a missing file.
check=$("$prog" check --definitions "$dir/defs.ini" 2>&1)
grep -q "Area=.*: the area reaches past the grid by .*; .*Xn=.*Yn=.* would cover it" <<<"$check" ||
  fail "check says nothing of the area past the grid: $check"
grep -q "is not the section's Crs=EPSG:3021: ogr2ogr -t_srs EPSG:3021 out.geojson \"Omr.*de areas/site.geojson\"" <<<"$check" ||
  fail "check says nothing of the other coordinate system: $check"
printf '[Gone]\r\nXd=1\r\nYd=1\r\nArea=gone.geojson\r\n' >"$dir/gone.ini"
check=$("$prog" check --definitions "$dir/gone.ini" 2>&1)
grep -q "gone.ini:4: warning: Area=gone.geojson: cannot open file" <<<"$check" ||
  fail "check says nothing of a missing area file: $check"

[ $fails -eq 0 ] && echo "area select: all checks passed"
exit $((fails > 0))
