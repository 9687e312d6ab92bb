#!/usr/bin/env bash
# Makes the packages a user installs, into dist/:
#   dist/morvelin_<version>_amd64.deb         the Debian package, checked with lintian
#   dist/morvelin-<version>-windows-x64.zip   one folder: morvelin.exe, the help page with
#                                             its pictures, README.txt
#   dist/morvelin-<version>-windows-x64.msi   the same files as a Windows Installer package
#                                             for Program Files, made with wixl (msitools)
# Builds first what is not up to date: build (Linux) and build-win (the mingw-w64 cross
# build). What the packages hold: cmake/Packaging.cmake. Their test: tools/package-test.sh.
#   tools/package.sh [deb] [zip] [msi]     (default: all three)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(deb zip msi)
mkdir -p "$top/dist"

# Runs CPack with GENERATOR in build tree DIR and copies the one package it makes to dist/.
make_package() {
  local dir=$1 generator=$2
  rm -rf "${top:?}/$dir/packages"
  if ! (cd "$top/$dir" && cpack -G "$generator" >"$top/$dir/cpack.log" 2>&1); then
    cat "$top/$dir/cpack.log" >&2
    echo "package: cpack -G $generator failed in $dir" >&2
    exit 1
  fi
  local made=("$top/$dir/packages"/*)
  [ ${#made[@]} -eq 1 ] && [ -f "${made[0]}" ] || { echo "package: not one package in $dir/packages" >&2; exit 1; }
  cp "${made[0]}" "$top/dist/"
  package=$top/dist/$(basename "${made[0]}")
}

for kind in "${kinds[@]}"; do
  case $kind in
  deb)
    "$top/tools/build.sh" build
    make_package build DEB
    # Errors and warnings fail; the informational and pedantic tags are shown.
    # lintian leaves a cache file (mldbm-elf-*) in its temporary folder: give it one of its own.
    status=0
    lintian_tmp=$(mktemp -d)
    verdict=$(TMPDIR=$lintian_tmp lintian --fail-on error,warning --pedantic --display-info \
      "$package" 2>&1) || status=$?
    rm -rf "$lintian_tmp"
    verdict=$(grep -v '^running with root privileges' <<<"$verdict" || true)
    echo "lintian $(basename "$package"): ${verdict:-no tags}" >&2
    [ $status -eq 0 ] || { echo "package: lintian finds errors or warnings" >&2; exit 1; }
    ;;
  zip)
    "$top/tools/build-win.sh"
    make_package build-win ZIP
    ;;
  msi)
    "$top/tools/build-win.sh"
    # The files as the zip holds them (stripped), where the generated source takes them.
    package_dir=$top/build-win/package
    rm -rf "$package_dir/msi-files"
    cmake --install "$top/build-win" --prefix "$package_dir/msi-files" --strip >/dev/null
    package=$top/dist/$(cat "$package_dir/msi-file-name")
    # wixl passes over what it does not know with a warning only: every warning fails.
    # It takes the files relative to the folder it runs in.
    if ! (cd "$package_dir" && wixl --arch x64 -o "$package" morvelin.wxs >wixl.log 2>&1) ||
      [ -s "$package_dir/wixl.log" ]; then
      cat "$package_dir/wixl.log" >&2
      rm -f "$package"
      echo "package: wixl failed or warned" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: tools/package.sh [deb] [zip] [msi]" >&2
    exit 2
    ;;
  esac
  echo "$package"
done
