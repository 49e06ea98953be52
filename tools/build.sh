#!/bin/sh
# Configures and builds into build/ (the program folder is build/program/).
set -e
cd "$(dirname "$0")/.."
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
[ -f build/CMakeCache.txt ] || cmake -S . -B build $GEN -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "$(nproc)"
