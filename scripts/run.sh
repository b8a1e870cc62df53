#!/usr/bin/env bash
# Builds Tallivar, puts the sample rules in place if the user has none, and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIVAR_TESTS=OFF -DTALLIVAR_BENCH=OFF >/dev/null
cmake --build "$build" --target tallivar tallivar-data-folder -j"$(nproc)"

"$top/scripts/sample-rules.sh" "$build/app/tallivar-data-folder"

exec "$build/app/tallivar" "$@"
