#!/bin/sh
# Checks that the files named in tools/formatted-files.txt are formatted as
# .clang-format says. Format a file with `clang-format -i FILE` and add it
# to the list when you have changed it; the list only grows.
#   tools/check-format.sh          check the listed files
#   tools/check-format.sh --fix    format them in place
set -e
cd "$(dirname "$0")/.."
# The version CI installs first: another one may format differently.
CF=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$CF" ] || { echo "check-format: clang-format is not installed (tools/setup-debian.sh installs it)"; exit 1; }
files=$(grep -v '^#' tools/formatted-files.txt | grep -v '^$' || true)
[ -n "$files" ] || exit 0
if [ "$1" = "--fix" ]; then
  $CF -i $files
  exit 0
fi
missing=""
for f in $files; do [ -f "$f" ] || missing="$missing $f"; done
if [ -n "$missing" ]; then
  for f in $missing; do echo "check-format: $f is listed but does not exist"; done
  exit 1
fi
# One run over every file; it names each place that differs.
if ! out=$($CF --dry-run --Werror $files 2>&1); then
  echo "check-format: not formatted (run tools/check-format.sh --fix):"
  echo "$out" | grep -o '^[^:]*:[0-9]*:[0-9]*: error' | cut -d: -f1 | sort -u | sed 's/^/  /'
  exit 1
fi
echo "check-format: $(echo $files | wc -w) files formatted"
