#!/bin/sh
# Paints the pages of tests/html/view/golden again and keeps the pictures as
# the new expected ones (tests/html/view/golden/expected). Look at every
# changed picture before committing it.
set -e
cd "$(dirname "$0")/.."
cmake --build build -j4 --target test_html_view
LEXAVO_UPDATE_GOLDENS=1 QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/offscreen.json" \
  LEXAVO_SOURCE_DIR="$PWD" QT_LOGGING_RULES="qt.qpa.*=false" \
  build/tests/html/view/test_html_view --gtest_filter='Pages/PaintGolden.*'
git status --short tests/html/view/golden/expected
