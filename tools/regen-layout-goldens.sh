#!/bin/sh
# Writes the stored layout dumps of the demo pages again
# (tests/html/view/golden/layout/) from the current build: run after a
# wanted change of the layout, then look at the diff before committing.
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" -j4 --target test_html_view
mkdir -p tests/html/view/golden/layout
rm -f tests/html/view/golden/layout/*.txt
LEXAVO_REGEN_GOLDENS=1 ctest --test-dir "$BUILD" -R '^test_html_view$' --output-on-failure
git status --short tests/html/view/golden/layout | head -50
