#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (or $KESTA_ASAN_BUILD_DIR) and
# runs it headless; any sanitizer report fails the test that caused it.
# Extra arguments go to ctest (e.g. -R partlist).
set -euo pipefail

KESTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export KESTA_BUILD_DIR=${KESTA_ASAN_BUILD_DIR:-$KESTA_ROOT/build-asan}
source "$KESTA_ROOT/scripts/setup.sh"

# Debug at -O1: compiles faster than an optimised build, and the tests still
# run at a fair speed under the sanitizers. No benchmarks.
kesta_build -DKESTA_SANITIZE=ON -DKESTA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-O1

# Leaks are errors, except those the suppression file names (libraries
# outside the project that keep allocations until the process ends).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$KESTA_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd "$KESTA_BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"
