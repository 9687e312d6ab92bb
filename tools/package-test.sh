#!/usr/bin/env bash
# Tests the packages that tools/package.sh made in dist/:
#   deb: installs the Debian package on this machine (root, or sudo without a password),
#        uses the installed program (its command line, and its window on a private X
#        display), its manual page, help page and desktop entry, and
#        removes it again, checking that nothing of it stays;
#   zip: unpacks the Windows zip into a folder with a blank in its name and, under wine
#        on a private X display, runs morvelin.exe from there: its command line, then its
#        window, whose help page must be the unpacked one and which must write its
#        definition file beside itself;
#   msi: reads the Windows Installer package's tables back for the program's facts, then
#        under wine installs it silently, uses the installed program (command line, window,
#        help page), upgrades it with a package of a higher version built from the same
#        source and files (build-win/package, as tools/package.sh left them), removes it
#        with the user's definition file in the profile kept, and is refused an older
#        package over a newer one.
#   tools/package-test.sh [deb] [zip] [msi]     (default: all three)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(deb zip msi)
export LC_ALL=C.UTF-8
linux_prog=$top/build/app/morvelin
section="R-Test-1:200"
at=2008-03-14T09:05:07

work=$(mktemp -d)
cleanups=()
cleanup() {
  local i
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }
the_one() { # the one file of dist/ matching a pattern
  local found=("$top"/dist/$1)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || { echo "package-test: not one $1 in dist/ (run tools/package.sh)" >&2; exit 1; }
  echo "${found[0]}"
}

# The Linux program of the build, copied alone into a folder, so that no definition file
# beside it counts: what the installed program must match.
mkdir -p "$work/linux"
cp "$linux_prog" "$work/linux/morvelin"
expected_version=$("$work/linux/morvelin" --version)
(cd "$work/linux" && ./morvelin grid --section "$section" --at $at --stdout) >"$work/grid.linux" 2>/dev/null

# Every local picture or page that the help page in FOLDER shows or links (src= and href=,
# relative to the page, as a browser resolves them) is there, the same as in docs/.
check_help_references() {
  local folder=$1 reference
  [ -f "$folder/help.html" ] || { fail "no help page in $folder"; return 0; }
  while read -r reference; do
    reference=${reference%%#*}
    [ -n "$reference" ] || continue
    if [ ! -f "$folder/$reference" ]; then
      fail "$folder/help.html shows or links $reference, which is not installed beside it"
    elif ! cmp -s "$folder/$reference" "$top/docs/$reference"; then
      fail "$folder/$reference is not docs/$reference"
    fi
  done < <(grep -oE '(src|href)="[^"]*"' "$folder/help.html" | sed -E 's/^[a-z]+="//; s/"$//' |
    grep -vE '^([a-zA-Z][a-zA-Z0-9+.-]*:|#|$)' | sort -u)
}

# "installed", "config-files", ... or "not-installed" (also for a package dpkg never saw).
package_state() {
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) || true
  echo "${state:-not-installed}"
}

test_deb() {
  local deb package sudo=""
  deb=$(the_one 'morvelin_*.deb')
  package=$(dpkg-deb -f "$deb" Package)
  if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then sudo="sudo -n"; else
      fail "installing $deb needs root or sudo without a password"
      return 0
    fi
  fi
  # One installing test at a time on this machine.
  local lockdir=/run/lock
  [ -d "$lockdir" ] && [ -w "$lockdir" ] || lockdir=${TMPDIR:-/tmp}
  exec 8>"$lockdir/morvelin-package-test.lock"
  flock -w 600 8 || { fail "another package test holds the lock"; return 0; }
  # Never touch a copy the machine has of its own.
  if [ "$(package_state "$package")" != not-installed ]; then
    fail "package $package is on this machine already (installed by hand, or left by an interrupted run); left alone: remove it (apt purge $package) and run again"
    return 0
  fi
  # What the package brings that is not here yet: all of it must go again when it is removed.
  local path
  : >"$work/new"
  while read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then continue; fi
    if [ -e "$path" ] || [ -L "$path" ]; then
      fail "$path, which the package brings, exists already; left alone: remove it and run again"
      return 0
    fi
    echo "$path" >>"$work/new"
  done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^$')

  # From here on the package is removed again however the test ends.
  cleanups+=("$sudo dpkg --purge $package >/dev/null 2>&1")
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends
    -o DPkg::Lock::Timeout=600)
  if ! $sudo "${apt[@]}" install "$deb" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "installing $deb"
    return 0
  fi

  # The installed program, from the PATH, in a home of its own.
  local home=$work/home
  mkdir -p "$home"
  [ "$(command -v morvelin)" = /usr/bin/morvelin ] || fail "morvelin on the PATH is $(command -v morvelin)"
  local version
  version=$(cd "$work" && HOME=$home XDG_CONFIG_HOME= morvelin --version) || fail "morvelin --version failed"
  [ "$version" = "$expected_version" ] || fail "installed --version: $version"
  (cd "$work" && HOME=$home XDG_CONFIG_HOME= morvelin grid --section "$section" --at $at --stdout) \
    >"$work/grid.installed" 2>"$work/grid.err" || fail "installed grid failed: $(cat "$work/grid.err")"
  # Same folder, time and user: the same bytes as the build's program.
  (cd "$work" && "$work/linux/morvelin" grid --section "$section" --at $at --stdout) >"$work/grid.linux" 2>/dev/null
  cmp -s "$work/grid.installed" "$work/grid.linux" || fail "installed grid differs from the build's"
  grep -q 'example definitions' "$work/grid.err" || fail "no word of the example definitions: $(cat "$work/grid.err")"
  # Its definitions are the user's own file.
  mkdir -p "$home/.config/Norvalde"
  printf '[Mine]\r\nXn=1\r\n' >"$home/.config/Norvalde/morvelin.ini"
  [ "$(cd / && HOME=$home XDG_CONFIG_HOME= morvelin sections)" = Mine ] ||
    fail "the installed program does not read ~/.config/Norvalde/morvelin.ini"

  # The help page beside the program, where the window opens it.
  cmp -s /usr/lib/morvelin/help.html "$top/docs/help.html" || fail "no help page beside /usr/lib/morvelin/morvelin"
  # Its pictures, found from where the window opens it and from where it is stored.
  check_help_references /usr/lib/morvelin
  check_help_references /usr/share/morvelin
  # The manual page.
  [ "$(man -w morvelin 2>/dev/null)" = /usr/share/man/man1/morvelin.1.gz ] || fail "man -w morvelin: $(man -w morvelin 2>&1)"
  MANWIDTH=80 man morvelin 2>/dev/null | grep -q 'morvelin - AutoCAD script producer' || fail "man morvelin shows no page"
  # The menu entry: a valid desktop entry whose command and icon are installed.
  local entry=/usr/share/applications/morvelin.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  grep -qx 'Exec=morvelin' "$entry" || fail "$entry: no Exec=morvelin"
  grep -qx 'Icon=morvelin' "$entry" && [ -s /usr/share/icons/hicolor/scalable/apps/morvelin.svg ] ||
    fail "$entry: its icon is not installed"

  # The window opens from the installed program, which loads its window module only then,
  # and closes as its close button closes it.
  if display_ready; then
    mkdir -p -m 700 "$work/runtime"
    (cd "$work" && HOME=$home XDG_CONFIG_HOME= XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
      exec morvelin) >"$work/window.log" 2>&1 &
    local pid=$! title window
    cleanups+=("kill $pid 2>/dev/null")
    title="$(head -1 <<<"$expected_version" | sed 's/ \([^ ]*\)$/ v\1/')"
    window_of() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
    if wait_for 60 "the installed program's window \"$title\"" eval 'test -n "$(window_of)"'; then
      window=$(window_of)
      /usr/bin/python3 "$top/tools/x-close-window.py" "$window" || fail "could not close the window"
      if wait_for 30 "the installed program to end" ended "$pid"; then
        wait "$pid" || fail "the installed program's window ended with status $?: $(cat "$work/window.log")"
      fi
    else
      cat "$work/window.log" >&2
    fi
  fi

  # Removing leaves nothing behind.
  if $sudo "${apt[@]}" purge "$package" >"$work/remove.log" 2>&1; then
    [ "$(package_state "$package")" = not-installed ] || fail "$package is still $(package_state "$package")"
    while read -r path; do
      [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path left behind"
    done <"$work/new"
  else
    cat "$work/remove.log" >&2
    fail "removing $package"
  fi
  echo "deb: $(basename "$deb") installed, used and removed" >&2
}

# Polls a command until it succeeds: wait_for SECONDS WHAT COMMAND...
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || { fail "timed out after $limit s waiting for $what"; return 1; }
    sleep 0.3
  done
}

# One private X display, for the installed window and the Windows packages, and one wine
# prefix for the latter, each started once: the display first, since wine's desktop of the
# prefix starts on it.
display_started=""
display_ready() {
  [ -z "$display_started" ] || return 0
  . "$top/tools/private-display.sh"
  cleanups+=(private_display_stop)
  private_display_start || { fail "no X display"; return 1; }
  display_started=yes
}
wine_started=""
wine_ready() {
  [ -z "$wine_started" ] || return 0
  display_ready || return 1
  . "$top/tools/wine-env.sh"
  wine_prefix_start
  cleanups+=(wine_prefix_remove)
  wine_prefix_boot || { fail "no wine prefix"; return 1; }
  wine_started=yes
}

test_zip() {
  local zip unpacked app
  zip=$(the_one 'morvelin-*-windows-x64.zip')
  unpacked="$work/un packed"
  mkdir -p "$unpacked"
  (cd "$unpacked" && cmake -E tar xf "$zip") || { fail "unpacking $zip"; return 0; }
  # One folder, named like the zip, holding the program, its help page with the page's
  # pictures, and the README.
  app=$unpacked/$(basename "$zip" .zip)
  [ "$(ls -A "$unpacked")" = "$(basename "$app")" ] || fail "the zip holds more than its folder: $(ls -A "$unpacked")"
  [ "$(cd "$app" && ls -A | tr '\n' ' ')" = "README.txt help.html index-dxf.png morvelin.exe \
picture-window.png preview-grid.svg preview-save.svg " ] ||
    fail "the zip's folder holds: $(ls -A "$app" | tr '\n' ' ')"
  cmp -s "$app/help.html" "$top/docs/help.html" || fail "help.html is not the help page"
  check_help_references "$app"
  [ "$(grep -c $'\r$' "$app/README.txt")" -eq "$(wc -l <"$app/README.txt")" ] ||
    fail "README.txt: not every line ends with CR LF"

  wine_ready || return 0
  # Started by its path from another folder: it must find its own.
  winexe() { (cd "$work" && "$wine" "$app/morvelin.exe" "$@"); }
  local version
  version=$(winexe --version | tr -d '\r') || fail "morvelin.exe --version failed"
  [ "$version" = "$expected_version" ] || fail "morvelin.exe --version: $version"
  winexe grid --section "$section" --at $at --out out/ --stdout >"$work/grid.win" 2>/dev/null ||
    fail "morvelin.exe grid failed"
  (cd "$work/linux" && ./morvelin grid --section "$section" --at $at --out out/ --stdout) >"$work/grid.out" 2>/dev/null
  # Line 2 carries the user's name and date format.
  cmp -s <(sed 2d "$work/grid.win") <(sed 2d "$work/grid.out") || fail "morvelin.exe grid differs from the Linux program's"

  # The window writes its definition file beside the program.
  use_window "$app/morvelin.exe" "$app/morvelin.ini" "$app/help.html"
  echo "zip: $(basename "$zip") unpacked, run under wine, its window used" >&2
}

# Opens the window of the Windows program EXE (as wine takes it), leaves its definition
# editor, which must write DEFINITIONS, clicks its help link, which must open HELP (both
# Linux paths), and closes it as its close button does.
use_window() {
  local exe=$1 definitions=$2 help=$3
  # A browser of our own records what the help page opens.
  : >"$work/browser.log"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/browser.log" >"$work/browser"
  chmod +x "$work/browser"
  "$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/browser" /f >/dev/null 2>&1
  # Web pages open in the browser, as on a Windows desktop (wine registers .html only
  # with its own HTML engine, which the test prefix leaves out).
  "$wine" reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
  (cd "$work" && exec "$wine" "$exe") >"$work/window.log" 2>&1 &
  local pid=$!
  cleanups+=("kill $pid 2>/dev/null")
  local title window
  title="$(head -1 <<<"$expected_version" | sed 's/ \([^ ]*\)$/ v\1/')"
  window_of() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
  if ! wait_for 60 "the window \"$title\"" eval 'test -n "$(window_of)"'; then
    cat "$work/window.log" >&2
    return 0
  fi
  window=$(window_of)
  # Leaving the editor for the folder box writes the definition file.
  xdotool mousemove --window "$window" 160 452 click 1
  wait_for 20 "$definitions to be written" test -s "$definitions" || true
  # The help link opens the help page beside the program.
  xdotool mousemove --window "$window" 354 16 click 1
  if wait_for 30 "the help page to be opened" test -s "$work/browser.log"; then
    local opened
    opened=$(sed 's/%20/ /g; s|^file://||' "$work/browser.log")  # a file:// address
    # (wine may name the C: drive by another of its links)
    [ "$opened" -ef "$help" ] || fail "the help link opened \"$(cat "$work/browser.log")\", not $help"
  fi
  # Closed, so that no window of it is left for the next test to find.
  /usr/bin/python3 "$top/tools/x-close-window.py" "$window" || fail "could not close the window"
  wait_for 30 "$exe to end" ended "$pid" || true
}
ended() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  [[ $state == Z* ]]
}

# A fact of the program as app/ProgramFacts.cmake sets it: fact PRODUCT_NAME
fact() { sed -n "s/^set(MORVELIN_$1 \"\(.*\)\")\$/\1/p" "$top/app/ProgramFacts.cmake"; }
# A value of the Property table of an MSI: msi_property FILE NAME
msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
# The entries of the installed programs named NAME, one line each: version|maker|help link.
installed_entries() {
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk -v name="$1" '
      function entry() { if (shown == name) print version "|" maker "|" help; shown = version = maker = help = "" }
      /^HKEY_/ { entry(); next }
      match($0, /^    [^ ]+    REG_[A-Z_]+    /) {
        key = $1; value = substr($0, RLENGTH + 1)
        if (key == "DisplayName") shown = value
        else if (key == "DisplayVersion") version = value
        else if (key == "Publisher") maker = value
        else if (key == "HelpLink") help = value
      }
      END { entry() }'
}
# A Linux path as a Windows path on wine's drive Z:.
z_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

test_msi() {
  local msi name maker version description upgrade_code
  msi=$(the_one 'morvelin-*-windows-x64.msi')
  name=$(fact PRODUCT_NAME) maker=$(fact COMPANY_NAME) version=$(fact FILE_VERSION)
  description=$(fact FILE_DESCRIPTION) upgrade_code=$(fact UPGRADE_CODE)
  [ -n "$name" ] && [ -n "$upgrade_code" ] || { fail "no facts read from app/ProgramFacts.cmake"; return 0; }

  # The tables, read back: the facts, installed for every user, the refusal of a downgrade.
  local key expected
  while read -r key expected; do
    [ "$(msi_property "$msi" "$key")" = "$expected" ] ||
      fail "$(basename "$msi"): $key is \"$(msi_property "$msi" "$key")\", not \"$expected\""
  done <<EOF2
ProductName $name
Manufacturer $maker
ProductVersion $version
UpgradeCode {$upgrade_code}
ALLUSERS 1
EOF2
  msiinfo suminfo "$msi" | grep -qx "Subject: $description" || fail "$(basename "$msi"): the summary's subject is not \"$description\""
  msiinfo export "$msi" LaunchCondition | grep -q "A newer version of $name is installed already" ||
    fail "$(basename "$msi"): no refusal of a downgrade"
  msiinfo export "$msi" Shortcut | grep -q "^StartMenu	ProgramMenuFolder	$name	" ||
    fail "$(basename "$msi"): no Start-menu shortcut \"$name\""

  # A package of a higher version, from the same source and files (the third number one up,
  # since Windows Installer compares three): it must have a product code of its own.
  local a b c d newer
  IFS=. read -r a b c d <<<"$version"
  newer=$a.$b.$((c + 1)).$d
  sed -e "s/\"$a\.$b\.$((c + 1))\"/\"$a.$b.$((c + 2))\"/g" -e "s/Version=\"$version\"/Version=\"$newer\"/" \
    "$top/build-win/package/morvelin.wxs" >"$work/newer.wxs"
  if ! (cd "$top/build-win/package" && wixl --arch x64 -o "$work/newer.msi" "$work/newer.wxs" >"$work/wixl.log" 2>&1) ||
    [ -s "$work/wixl.log" ]; then
    fail "wixl made no newer package: $(cat "$work/wixl.log")"
    return 0
  fi
  [ "$(msi_property "$work/newer.msi" ProductVersion)" = "$newer" ] || fail "the newer package is not $newer"
  [ "$(msi_property "$work/newer.msi" ProductCode)" != "$(msi_property "$msi" ProductCode)" ] ||
    fail "two builds share the product code $(msi_property "$msi" ProductCode)"

  wine_ready || return 0
  local folder="$WINEPREFIX/drive_c/Program Files/$name" exe="C:\\Program Files\\$name\\morvelin.exe"
  [ ! -e "$folder" ] || { fail "$folder exists before the installation"; return 0; }
  local appdata_win appdata profile_file start_menus
  appdata_win=$("$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
  [ "${appdata_win:0:3}" = 'C:\' ] || { fail "no %APPDATA% in the wine prefix: $appdata_win"; return 0; }
  appdata=$WINEPREFIX/drive_c/$(sed 's/^C:\\//; s|\\|/|g' <<<"$appdata_win")
  profile_file=$appdata/$maker/morvelin.ini
  # Windows puts a shortcut for every user into ProgramData's Start menu; wine into the
  # installing user's.
  start_menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$name.lnk"
    "$appdata/Microsoft/Windows/Start Menu/Programs/$name.lnk")
  shortcut_there() { [ -f "${start_menus[0]}" ] || [ -f "${start_menus[1]}" ]; }
  winexe() { (cd "$work" && "$wine" "$exe" "$@"); }

  # Installed silently.
  if ! "$wine" msiexec /i "$(z_path "$msi")" /qn /l*v "$(z_path "$work/install.log")" >/dev/null 2>&1; then
    fail "msiexec /i $(basename "$msi") /qn failed: $(tail -5 "$work/install.log" 2>/dev/null)"
    return 0
  fi
  [ "$(cd "$folder" && ls -A | tr '\n' ' ')" = "README.txt help.html index-dxf.png installed-for-every-user.txt \
morvelin.exe picture-window.png preview-grid.svg preview-save.svg " ] ||
    fail "the program's folder holds: $(ls -A "$folder" | tr '\n' ' ')"
  check_help_references "$folder"
  shortcut_there || fail "no Start-menu shortcut $name.lnk"
  [ "$(installed_entries "$name")" = "$version|$maker|C:\\Program Files\\$name\\help.html" ] ||
    fail "the installed programs hold: $(installed_entries "$name")"

  # The installed program: its command line, with the example definitions while the user
  # has no file in the profile.
  local version_text
  version_text=$(winexe --version | tr -d '\r') || fail "installed morvelin.exe --version failed"
  [ "$version_text" = "$expected_version" ] || fail "installed morvelin.exe --version: $version_text"
  winexe grid --section "$section" --at $at --out out/ --stdout >"$work/grid.msi" 2>"$work/grid.msi.err" ||
    fail "installed morvelin.exe grid failed"
  (cd "$work/linux" && ./morvelin grid --section "$section" --at $at --out out/ --stdout) >"$work/grid.out" 2>/dev/null
  cmp -s <(sed 2d "$work/grid.msi") <(sed 2d "$work/grid.out") || fail "installed morvelin.exe grid differs from the Linux program's"
  local looked
  looked="No definition file at $appdata_win\\$maker\\morvelin.ini; using the example definitions."
  [ "$(tr -d '\r' <"$work/grid.msi.err")" = "$looked" ] ||
    fail "the installed program does not look in the profile: $(cat "$work/grid.msi.err")"
  # Its window writes the user's file in the profile, none beside the program.
  use_window "$exe" "$profile_file" "$folder/help.html"
  [ ! -e "$folder/morvelin.ini" ] || fail "the installed window wrote morvelin.ini beside the program"
  # The user's own definitions, from then on.
  printf '[Mine]\r\nXn=1\r\n' >"$profile_file" || { fail "no folder for $profile_file"; return 0; }
  [ "$(winexe sections 2>/dev/null | tr -d '\r')" = Mine ] || fail "the installed program does not read $profile_file"
  cp "$profile_file" "$work/mine.ini"

  # The newer package replaces it in place.
  "$wine" msiexec /i "$(z_path "$work/newer.msi")" /qn >/dev/null 2>&1 || fail "msiexec /i of version $newer failed"
  [ "$(installed_entries "$name")" = "$newer|$maker|C:\\Program Files\\$name\\help.html" ] ||
    fail "after the upgrade, the installed programs hold: $(installed_entries "$name" | tr '\n' ' ')"
  [ "$(winexe --version 2>/dev/null | tr -d '\r')" = "$expected_version" ] || fail "no program after the upgrade"
  shortcut_there || fail "no Start-menu shortcut after the upgrade"
  cmp -s "$profile_file" "$work/mine.ini" || fail "the upgrade changed the user's $profile_file"

  # Removed silently: program, shortcut and entry go, the user's file and settings stay.
  removed() {
    [ ! -e "$folder" ] || fail "$folder left after the removal: $(ls -A "$folder" | tr '\n' ' ')"
    ! shortcut_there || fail "the Start-menu shortcut is left after the removal"
    [ -z "$(installed_entries "$name")" ] || fail "the installed programs still hold $name"
  }
  "$wine" msiexec /x "$(z_path "$work/newer.msi")" /qn >/dev/null 2>&1 || fail "msiexec /x /qn failed"
  removed
  cmp -s "$profile_file" "$work/mine.ini" || fail "the removal changed or took the user's $profile_file"
  "$wine" reg query "HKCU\\Software\\$maker\\morvelin" >/dev/null 2>&1 || fail "the removal took the user's settings"

  # The older package over the newer one is refused and changes nothing. (The newer one is
  # installed afresh for it: wine, unlike Windows, forgets the upgrade code of a product
  # that replaced another.)
  "$wine" msiexec /i "$(z_path "$work/newer.msi")" /qn >/dev/null 2>&1 || fail "msiexec /i of version $newer failed"
  if "$wine" msiexec /i "$(z_path "$msi")" /qn >/dev/null 2>&1; then fail "version $version was installed over $newer"; fi
  [ "$(installed_entries "$name")" = "$newer|$maker|C:\\Program Files\\$name\\help.html" ] ||
    fail "after the refused downgrade, the installed programs hold: $(installed_entries "$name" | tr '\n' ' ')"
  "$wine" msiexec /x "$(z_path "$work/newer.msi")" /qn >/dev/null 2>&1 || fail "msiexec /x /qn failed"
  removed
  echo "msi: $(basename "$msi") installed, used, upgraded and removed under wine" >&2
}

for kind in "${kinds[@]}"; do
  case $kind in
  deb) test_deb ;;
  zip) test_zip ;;
  msi) test_msi ;;
  *)
    echo "usage: tools/package-test.sh [deb] [zip] [msi]" >&2
    exit 2
    ;;
  esac
done
if [ $fails -ne 0 ]; then
  echo "package-test: $fails check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed" >&2
