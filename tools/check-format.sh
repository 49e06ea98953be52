#!/bin/sh
# Checks that the files named in tools/formatted-files.txt are formatted as
# .clang-format says. Format a file with `clang-format -i FILE` and add it
# to the list when you have changed it; the list only grows.
#   tools/check-format.sh          check the listed files
#   tools/check-format.sh --fix    format them in place
set -e
cd "$(dirname "$0")/.."
CF=$(command -v clang-format || command -v clang-format-14 || true)
[ -n "$CF" ] || { echo "check-format: clang-format is not installed (tools/setup-debian.sh installs it)"; exit 1; }
files=$(grep -v '^#' tools/formatted-files.txt | grep -v '^$')
[ -n "$files" ] || exit 0
if [ "$1" = "--fix" ]; then
  $CF -i $files
  exit 0
fi
bad=""
for f in $files; do
  [ -f "$f" ] || { echo "check-format: $f is listed but does not exist"; bad="$bad $f"; continue; }
  $CF --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "check-format: not formatted (run tools/check-format.sh --fix):"
  for f in $bad; do echo "  $f"; done
  exit 1
fi
echo "check-format: $(echo $files | wc -w) files formatted"
