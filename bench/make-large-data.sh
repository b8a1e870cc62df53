#!/usr/bin/env bash
# Writes a rules folder 100 times the size of the sample one: every entry line is repeated
# with a numbered name, so each copy adds new table entries instead of replacing old ones.
# Usage: make-large-data.sh SAMPLE_FOLDER OUT_FOLDER [COPIES]
set -euo pipefail
sample=$1
out=$2
copies=${3:-100}
mkdir -p "$out"
for f in "$sample"/*; do
  name=$(basename "$f")
  awk -v copies="$copies" '
    { lines[NR] = $0 }
    END {
      for (c = 1; c <= copies; c++) {
        for (i = 1; i <= NR; i++) {
          line = lines[i]
          p = index(line, ":")
          if (c > 1 && substr(line, 1, 1) != "#" && p > 1) {
            line = substr(line, 1, p - 1) " " c substr(line, p)
          } else if (c > 1) {
            continue
          }
          print line
        }
      }
    }' "$f" > "$out/$name"
done
