#!/bin/sh
# Installs what is missing, builds, and runs every test (headless), then a
# short run of each fuzzer and the whole program walked under ASan and UBSan.
set -e
cd "$(dirname "$0")/.."
tools/setup-debian.sh
tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
tools/fuzz.sh short
tools/sanitize-walk.sh
