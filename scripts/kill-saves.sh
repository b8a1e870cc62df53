#!/usr/bin/env bash
# Kills a process that saves a large character over and over, at random moments, KILLS times
# (200 unless given), and checks after each kill that the file holds one whole document that
# reads back. The test command runs the same test with 20 kills.
# Usage: kill-saves.sh [KILLS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTALLIVAR_SANITIZE=ON \
    -DTALLIVAR_WERROR=ON >/dev/null
cmake --build "$build" -j4 --target sheet_tests saveloop >/dev/null

export QT_QPA_PLATFORM=offscreen
export TALLIVAR_SAMPLE_DATA="$top/data/QV_Files"
export TALLIVAR_SAVE_KILLS="${1:-200}"
exec "$build/tests/sheet/sheet_tests" \
    --gtest_filter='LargeDocument.AKillWhileSavingLeavesOneWholeDocument'
