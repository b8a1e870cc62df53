#!/usr/bin/env bash
# scripts/sample-rules.sh must put the sample rules exactly where the program reads them,
# whatever the Documents setting says, and must never need xdg-user-dir.
# Usage: sample_rules_test.sh TOOL SCRIPT (TOOL: the built tallivar-data-folder).
set -uo pipefail
tool=$1
script=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A PATH with what the script needs and no xdg-user-dir.
bin="$scratch/bin"
mkdir -p "$bin"
for cmd in bash dirname mkdir cp; do ln -s "$(command -v "$cmd")" "$bin/$cmd"; done

failures=0
fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
}

# In a fresh home: writes the Documents setting (none when empty), runs the script, and checks
# that the rules ended up in the folder the program names, which must be the expected one.
check() {
  case=$1
  local setting=$2 expected=$3
  home="$scratch/$case/home"
  mkdir -p "$home/.config"
  [ -n "$setting" ] && printf 'XDG_DOCUMENTS_DIR="%s"\n' "$setting" >"$home/.config/user-dirs.dirs"
  [ -n "${prepare:-}" ] && eval "$prepare"
  local run=(env -i HOME="$home" PATH="$bin" ASAN_OPTIONS="${ASAN_OPTIONS:-}"
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
  "${run[@]}" bash "$script" "$tool" >/dev/null || fail "the script failed"
  local answer
  answer=$("${run[@]}" "$tool") || fail "the program names no rules folder"
  expected=${expected//'$HOME'/$home}
  [ "$answer" = "$expected" ] || fail "the program reads '$answer', expected '$expected'"
  [ -f "$answer/Races.txt" ] || fail "no rules in '$answer'"
  if [ "$answer" != "$home/Documents/QV_Files" ] && [ -e "$home/Documents/QV_Files" ]; then
    fail "rules copied to $home/Documents/QV_Files, where the program does not look"
  fi
}

prepare=""
check no-setting "" '$HOME/Documents/QV_Files'
check home-itself '$HOME/' '$HOME/QV_Files'
check home-without-slash '$HOME' '$HOME/QV_Files'
check other-folder '$HOME/Papers' '$HOME/Papers/QV_Files'
check blanks-and-accents "$scratch/blanks-and-accents/Mes documents é" \
  "$scratch/blanks-and-accents/Mes documents é/QV_Files"

# Rules the user has are never overwritten, even when they differ from the sample in case.
prepare='mkdir -p "$home/Documents/qv_files" && cp "$(dirname "$script")/../data/QV_Files/Races.txt" "$home/Documents/qv_files/" && echo mine >"$home/Documents/qv_files/mine"'
check user-rules-in-other-case "" '$HOME/Documents/qv_files'
[ -f "$home/Documents/qv_files/mine" ] || fail "the user's rules were touched"
[ -e "$home/Documents/QV_Files" ] && fail "a second rules folder beside the user's"

exit $((failures > 0))
