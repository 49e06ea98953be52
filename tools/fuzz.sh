#!/bin/sh
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/
# and runs each over its corpus.
#   tools/fuzz.sh short        a few seconds each (part of the test run)
#   tools/fuzz.sh SECONDS [N]  SECONDS each, or only fuzzer N
set -e
cd "$(dirname "$0")/.."
[ -n "$(ls fuzz/*.cpp 2>/dev/null)" ] || { echo "fuzz: no fuzzers"; exit 0; }
SECS=${1:-short}
[ "$SECS" = short ] && SECS=8
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
[ -f build-fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz $GEN \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXAVO_FUZZ=ON -DLEXAVO_TESTS=OFF -DLEXAVO_BENCH=OFF
targets=""
for f in fuzz/*.cpp; do n=$(basename "$f" .cpp); [ -z "$2" ] || [ "$2" = "$n" ] && targets="$targets fuzz_$n"; done
cmake --build build-fuzz --parallel "$(nproc)" --target $targets
export QT_QPA_PLATFORM=offscreen
for t in $targets; do
  n=${t#fuzz_}
  mkdir -p "fuzz/corpus/$n" "build-fuzz/work/$n"
  echo "fuzz: $n for ${SECS}s"
  DICT=""
  [ -f "fuzz/$n.dict" ] && DICT="-dict=fuzz/$n.dict"
  "build-fuzz/fuzz/$t" -max_total_time="$SECS" -timeout=1 -rss_limit_mb=2048 $DICT -artifact_prefix="build-fuzz/work/$n/" \
    "build-fuzz/work/$n" "fuzz/corpus/$n" > "build-fuzz/work/$n.log" 2>&1 || { tail -50 "build-fuzz/work/$n.log"; exit 1; }
  tail -1 "build-fuzz/work/$n.log"
done
