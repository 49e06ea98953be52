#!/bin/sh
# Configures and builds into build/ (the program folder is build/program/).
# Arguments go to the first configure; LEXAVO_TARGETS, when set, names the
# targets to build instead of all of them. It builds on every core; set
# LEXAVO_JOBS to a number to use fewer (LEXAVO_JOBS=2 tools/build.sh).
set -e
cd "$(dirname "$0")/.."
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
JOBS="${LEXAVO_JOBS:-$(nproc)}"
[ -f build/CMakeCache.txt ] || cmake -S . -B build $GEN -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
if [ -n "$LEXAVO_TARGETS" ]; then
  cmake --build build --parallel "$JOBS" --target $LEXAVO_TARGETS
else
  cmake --build build --parallel "$JOBS"
fi
