#!/usr/bin/env bash
# DXF areas made by real writers (ezdxf in R12 and R2000, GDAL's ogr2ogr -f DXF), read by
# the program's DXF reader (the printer given) and compared with shapely's geometry of
# the same shapes: check_dxf_areas.py does both.
set -u
printer=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3 # Debian's, which has ezdxf and shapely
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# ezdxf brings in matplotlib, which writes its configuration and font cache into the
# home folder; the test keeps them in its own.
export MPLCONFIGDIR="$dir/matplotlib" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
command -v ogr2ogr >/dev/null || { echo "FAIL: ogr2ogr missing (tools/install-deps.sh installs gdal-bin)"; exit 1; }
for module in ezdxf shapely; do
  "$python" -c "import $module" 2>/dev/null ||
    { echo "FAIL: python3-$module missing (tools/install-deps.sh installs it)"; exit 1; }
done
exec "$python" "$here/check_dxf_areas.py" "$printer" "$dir"
