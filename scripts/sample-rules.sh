#!/usr/bin/env bash
# Copies the sample rules to the folder the program reads them from, unless that folder exists.
# Usage: sample-rules.sh TOOL, where TOOL is the built tallivar-data-folder, which names that
# folder as the program finds it (the Documents setting included).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:?usage: sample-rules.sh path/to/tallivar-data-folder}

if ! rules=$("$tool") || [ -z "$rules" ]; then
  echo "No Documents folder is set for this user; Tallivar cannot find its rules." >&2
  exit 1
fi
# Never overwrite rules the user has.
if [ ! -e "$rules" ]; then
  mkdir -p "$(dirname "$rules")"
  cp -r "$top/data/QV_Files" "$rules"
  echo "Sample rules copied to $rules"
fi
