#!/usr/bin/env bash
# Runs a command on a private X display of its own (Xvfb), with Qt drawing on it through
# X, and ends the display afterwards: on-private-display.sh COMMAND [ARGS...]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/private-display.sh"
private_display_start || exit 1
trap private_display_stop EXIT
# The display has no session bus: Qt is told so rather than reach the user's (or leak the
# connection it tried).
QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
