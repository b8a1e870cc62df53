#!/usr/bin/env bash
# scripts/check.sh refuses an include that a layer may not see, however it is written, and
# lets the allowed ones through. It runs in a scratch repository with one folder per library.
# Usage: check_layers_test.sh TOP (the source tree).
set -uo pipefail
top=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

folders=(fwcore scriptrunner fw rules charactermodel childwindows sheet app)
mkdir -p "$scratch/scripts"
for folder in "${folders[@]}"; do mkdir -p "$scratch/$folder"; done
cp "$top/scripts/check.sh" "$scratch/scripts/"
cp "$top/.clang-format" "$scratch/"
git -C "$scratch" init -q

failures=0
# The file (under the scratch tree) with one include, and whether check.sh refuses it.
check() {
  local file=$1 include=$2 expect=$3
  for folder in "${folders[@]}"; do rm -f "$scratch/$folder"/*.cpp; done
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
check rules/races.cpp '<QtGui/QColor>' refused
check rules/races.cpp '"../charactermodel/character.h"' refused
check rules/races.cpp '"fwcore/text.h"' allowed
check rules/races.cpp '<QString>' allowed
check fwcore/text.cpp '"../fw/window.h"' refused
check fwcore/text.cpp '"dictionary.h"' allowed
check fw/window.cpp '"fwcore/text.h"' allowed
check fw/window.cpp '<QtWidgets/QWidget>' allowed
check scriptrunner/scriptrunner.cpp '"../fwcore/text.h"' refused
check charactermodel/skillpoints.cpp '"../sheet/characterwdw.h"' refused
check charactermodel/skillpoints.cpp '"../childwindows/skilldrawer.h"' refused
check charactermodel/skillpoints.cpp '"skillline.h"' allowed
check childwindows/skilldrawer.cpp '"sheet/characterwdw.h"' refused
check childwindows/featwdw.cpp '"../sheet/characterwdw.h"' refused
check childwindows/featwdw.cpp '<QtWidgets/QTreeWidget>' refused
check childwindows/featwdw.cpp '<QColor>' allowed
check childwindows/featwdw.cpp '"charactermodel/character.h"' allowed
check sheet/characterwdw.cpp '"charactermodel/character.h"' allowed
check sheet/characterwdw.cpp '"childwindows/skilldrawer.h"' allowed
check sheet/classwindow.cpp '<QtWidgets/QWidget>' refused
check sheet/characterwdw.cpp '<app/app.h>' refused
check app/app.cpp '"../sheet/characterwdw.h"' allowed

echo "$failures failed"
[ $failures -eq 0 ]
