#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format (Debian's clang-format); with --fix,
# formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/morvelin-format.$$; then
  grep -o '^[^:]*:' /tmp/morvelin-format.$$ | sort -u | sed 's/:$//; s/^/  /' >&2
  rm -f /tmp/morvelin-format.$$
  echo "These files drift from .clang-format; run tools/check-format.sh --fix." >&2
  exit 1
fi
rm -f /tmp/morvelin-format.$$
echo "formatting: all ${#files[@]} sources follow .clang-format" >&2
