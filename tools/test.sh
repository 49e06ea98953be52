#!/bin/sh
# Installs what is missing, checks the formatted files, builds, and runs
# every test (headless), then a short run of each fuzzer and the whole
# program walked under ASan and UBSan.
set -e
cd "$(dirname "$0")/.."
tools/setup-debian.sh
tools/check-format.sh
# The tests need no debugging information: without it the build takes a
# good deal less time (the first configure of build/ decides).
tools/build.sh -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "${LEXAVO_JOBS:-$(nproc)}"
tools/fuzz.sh short
tools/sanitize-walk.sh
