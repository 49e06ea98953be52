#!/bin/sh
# Installs what is missing, builds the program and lays out the demo
# courses, and starts the program. The tests and benchmarks are left to
# tools/test.sh.
set -e
cd "$(dirname "$0")/.."
tools/setup-debian.sh
LEXAVO_TARGETS="lexavo course" tools/build.sh
exec build/program/lexavo
