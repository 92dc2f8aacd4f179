#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test: the warnings-as-errors build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build with leak checking, then the ThreadSanitizer build
# of what runs on threads of its own. Tests that need a display run on Xvfb by themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# Only the tests of what runs on threads of its own (the store opening and writing, pictures decoding and
# scaling ahead, the sound device opening, the window runs): the preset's filter names them.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# The browser build, played in headless Chromium.
tools/web-test.sh
