#!/bin/sh
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/
# and runs each over its corpus.
#   tools/fuzz.sh short        a few seconds each (part of the test run)
#   tools/fuzz.sh SECONDS [N]  SECONDS each, or only fuzzer N
# Inputs too slow for a fuzzer's one-second time-out under the sanitizers
# (a page with lists nested 20,000 deep) lie in fuzz/slow/N/; each fuzzer
# runs its own once, with a time-out of a minute.
# A fuzzer's dictionary is fuzz/N.dict with the dictionaries its options
# file fuzz/N.options names ("dict=FILE", FILE under fuzz/); the other
# lines of that file ("max_len=65536") are libFuzzer options. Blank lines
# and lines starting with "#" are skipped.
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
cmake --build build-fuzz --parallel "${LEXAVO_JOBS:-$(nproc)}" --target $targets
export QT_QPA_PLATFORM=offscreen
for t in $targets; do
  n=${t#fuzz_}
  mkdir -p "fuzz/corpus/$n" "build-fuzz/work/$n"
  echo "fuzz: $n for ${SECS}s"
  DICTS="" OPTS=""
  [ -f "fuzz/$n.dict" ] && DICTS="fuzz/$n.dict"
  if [ -f "fuzz/$n.options" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      case "$line" in
        ''|'#'*) ;;
        dict=*) DICTS="$DICTS fuzz/${line#dict=}" ;;
        *) OPTS="$OPTS -$line" ;;
      esac
    done < "fuzz/$n.options"
  fi
  DICT=""
  if [ -n "$DICTS" ]; then
    cat $DICTS > "build-fuzz/work/$n.dict"
    DICT="-dict=build-fuzz/work/$n.dict"
  fi
  "build-fuzz/fuzz/$t" -max_total_time="$SECS" -timeout=1 -rss_limit_mb=2048 $DICT $OPTS -artifact_prefix="build-fuzz/work/$n/" \
    "build-fuzz/work/$n" "fuzz/corpus/$n" > "build-fuzz/work/$n.log" 2>&1 || { tail -50 "build-fuzz/work/$n.log"; exit 1; }
  tail -1 "build-fuzz/work/$n.log"
  if [ -d "fuzz/slow/$n" ]; then
    echo "fuzz: $n, the slow inputs once each"
    "build-fuzz/fuzz/$t" -timeout=60 -rss_limit_mb=2048 $OPTS fuzz/slow/$n/* > "build-fuzz/work/$n.slow.log" 2>&1 ||
      { tail -50 "build-fuzz/work/$n.slow.log"; exit 1; }
    grep -h '^Executed' "build-fuzz/work/$n.slow.log"
  fi
done
