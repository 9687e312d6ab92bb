#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64 wine64
  clang clang-format libclang-rt-dev
  xvfb xauth xdotool imagemagick fonts-dejavu-core python3-xlib librsvg2-bin
  lintian desktop-file-utils
  wixl msitools                    # the Windows Installer package: made, and read back
  gdal-bin python3-ezdxf           # the sheet index read back by real GIS and CAD readers
  nlohmann-json3-dev libboost-dev  # header-only: GeoJSON areas, the overlap of areas and cells
  python3-shapely                  # the cells under an area, computed independently in tests
  python3-matplotlib               # only for the docs' picture of the index (docs/index-*.png)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! command -v apt-get >/dev/null; then
  echo "apt-get not found: install these packages by hand: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
