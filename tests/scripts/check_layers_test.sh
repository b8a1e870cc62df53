#!/usr/bin/env bash
# scripts/check.sh refuses an include that a layer may not see, however it is written, and
# lets the allowed ones through. It runs on a copy of the build lists in a scratch repository.
# Usage: check_layers_test.sh TOP (the source tree).
set -uo pipefail
top=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch"/{scripts,fw,rules,sheet,skills,app}
cp "$top/scripts/check.sh" "$scratch/scripts/"
cp "$top/.clang-format" "$scratch/"
for list in fw sheet skills; do cp "$top/$list/CMakeLists.txt" "$scratch/$list/"; done
git -C "$scratch" init -q

failures=0
# The file (under the scratch tree) with one include, and whether check.sh refuses it.
check() {
  local file=$1 include=$2 expect=$3
  rm -f "$scratch"/{fw,rules,sheet,skills,app}/*.cpp
  printf '#include %s\n' "$include" >"$scratch/$file"
  local output
  output=$("$scratch/scripts/check.sh" 2>&1)
  local status=$?
  if [ "$expect" = refused ] && { [ $status -eq 0 ] || ! grep -q "^$file:1: includes" <<<"$output"; }; then
    echo "FAIL: $file including $include was let through"
    failures=$((failures + 1))
  elif [ "$expect" = allowed ] && [ $status -ne 0 ]; then
    echo "FAIL: $file including $include was refused: $output"
    failures=$((failures + 1))
  fi
}

check rules/races.cpp '<app/app.h>' refused
check rules/races.cpp '"../app/app.h"' refused
check rules/races.cpp '"fw/window.h"' refused
check rules/races.cpp '<QtWidgets/QWidget>' refused
check rules/races.cpp '"../sheet/character.h"' refused
check rules/races.cpp '"fw/text.h"' allowed
check rules/races.cpp '<QString>' allowed
check fw/text.cpp '"window.h"' refused
check fw/window.cpp '"fw/text.h"' allowed
check sheet/skillpoints.cpp '"characterwdw.h"' refused
check sheet/skillpoints.cpp '"../skills/skilldrawer.h"' refused
check sheet/skillpoints.cpp '"skills/skillline.h"' allowed
check sheet/characterwdw.cpp '"sheet/character.h"' allowed
check sheet/characterwdw.cpp '<app/app.h>' refused
check app/app.cpp '"../sheet/characterwdw.h"' allowed

echo "$failures failed"
[ $failures -eq 0 ]
