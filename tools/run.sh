#!/bin/sh
# Installs what is missing, builds, lays out the demo course and starts
# the program.
set -e
cd "$(dirname "$0")/.."
tools/setup-debian.sh
tools/build.sh
exec build/program/lexavo
