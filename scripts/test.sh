#!/usr/bin/env bash
# Runs the fast checks, then builds Tallivar with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, and runs every test; last, a Release build with warnings as errors of
# everything, benchmarks included (the optimiser warns of what a Debug build never sees), whose
# tests run again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/check.sh"

build="$top/build-test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTALLIVAR_SANITIZE=ON \
    -DTALLIVAR_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

release="$top/build-release"
cmake -S "$top" -B "$release" -DCMAKE_BUILD_TYPE=Release -DTALLIVAR_TESTS=ON -DTALLIVAR_BENCH=ON \
    -DTALLIVAR_WERROR=ON >/dev/null
cmake --build "$release" -j"$(nproc)"
# The optimised program is what users run: its tests run too (the script runner's system-call
# filter meets the Release build's calls here).
ctest --test-dir "$release" --output-on-failure -j"$(nproc)"
