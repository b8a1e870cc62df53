#!/usr/bin/env bash
# Builds Tallivar, puts the sample rules in place if the user has none, and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIVAR_TESTS=OFF -DTALLIVAR_BENCH=OFF >/dev/null
cmake --build "$build" --target tallivar -j"$(nproc)"

# The rules folder lives in the user's Documents folder; never overwrite one that exists.
documents=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
[ -n "$documents" ] && [ "$documents" != "$HOME" ] || documents="$HOME/Documents"
mkdir -p "$documents"
if [ ! -e "$documents/QV_Files" ]; then
  cp -r "$top/data/QV_Files" "$documents/QV_Files"
  echo "Sample rules copied to $documents/QV_Files"
fi

exec "$build/app/tallivar" "$@"
