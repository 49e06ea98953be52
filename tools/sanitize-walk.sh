#!/bin/sh
# Walks the whole program (tests/app/walk) built with AddressSanitizer and
# UndefinedBehaviorSanitizer, in the fuzzers' clang build (build-fuzz/), on
# the English, French and Russian demo courses that tools/build.sh laid out
# in build/. Any sanitizer report fails it; so does a leak with a frame of
# this project's own sources (leaks inside Qt, fontconfig, GLib and the
# sound libraries alone are theirs).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
[ -f build-fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz $GEN \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXAVO_FUZZ=ON -DLEXAVO_TESTS=OFF -DLEXAVO_BENCH=OFF
cmake -S . -B build-fuzz -DLEXAVO_WALK=ON > /dev/null
cmake --build build-fuzz --parallel "${LEXAVO_JOBS:-$(nproc)}" --target test_app_walk
mkdir -p build-fuzz/walk
export QT_QPA_PLATFORM="offscreen:configfile=$ROOT/tests/offscreen.json"
export QT_LOGGING_RULES="qt.qpa.*=false"
export LEXAVO_SOURCE_DIR="$ROOT" LEXAVO_TEST_OUTPUT="$ROOT/build-fuzz/walk"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="exitcode=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for s in /usr/lib/llvm-14/bin/llvm-symbolizer /usr/bin/llvm-symbolizer; do
  [ -x "$s" ] && { export ASAN_SYMBOLIZER_PATH="$s"; break; }
done
status=0
for course in program program-fr program-ru; do
  log="build-fuzz/walk/$course.log"
  echo "walk: $course"
  if ! LEXAVO_PROGRAM_DIR="$ROOT/build/$course" build-fuzz/tests/app/walk/test_app_walk > "$log" 2>&1; then
    tail -80 "$log"
    echo "walk: $course FAILED"
    status=1
    continue
  fi
  if grep -q "runtime error:\|ERROR: AddressSanitizer" "$log"; then
    grep -B2 -A30 "runtime error:\|ERROR: AddressSanitizer" "$log" | head -120
    echo "walk: $course: sanitizer report"
    status=1
    continue
  fi
  # Each leak report is a block from "Direct/Indirect leak" to a blank line:
  # it is ours when one of its frames lies in this tree (its sources or the
  # code generated from them).
  ours=$(awk -v root="$ROOT/" '
    /^(Direct|Indirect) leak/ { inblock = 1; block = $0 "\n"; mine = 0; next }
    inblock && /^$/ { if (mine) printf "%s\n", block; inblock = 0; next }
    inblock { block = block $0 "\n"; if (index($0, root) || index($0, "/../src/") || index($0, "/../tests/") || index($0, " ../src/") || index($0, " ../tests/")) mine = 1 }
    END { if (inblock && mine) printf "%s\n", block }' "$log")
  if [ -n "$ours" ]; then
    echo "$ours" | head -120
    echo "walk: $course: leaks from this program"
    status=1
    continue
  fi
  grep -E "^\[  (PASSED|FAILED) " "$log" || true
  echo "walk: $course clean ($(grep -c '^\(Direct\|Indirect\) leak' "$log" || true) leak reports, none of ours)"
done
exit $status
