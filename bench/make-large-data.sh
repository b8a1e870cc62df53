#!/usr/bin/env bash
# Writes a rules folder 100 times the size of the sample one: each rules file is repeated
# whole, every entry line of a copy taking a numbered name ("Craft 2:"), so each copy adds new
# table entries instead of replacing old ones. Section headings and comments repeat with their
# copy, so every copy reads as the sample does; a skill's sub-skills line is numbered like the
# skill. Other files (class scripts) are copied as they are.
# Usage: make-large-data.sh SAMPLE_FOLDER OUT_FOLDER [COPIES]
set -euo pipefail
sample=$1
out=$2
copies=${3:-100}
mkdir -p "$out"
for f in "$sample"/*; do
  name=$(basename "$f")
  case "$name" in
    Races.txt | Class_Skills.txt | Skills-3.5.txt | SubSkills.txt | QV_Feats.txt) ;;
    *)
      cp "$f" "$out/$name"
      continue
      ;;
  esac
  awk -v copies="$copies" '
    { lines[NR] = $0 }
    END {
      for (c = 1; c <= copies; c++) {
        for (i = 1; i <= NR; i++) {
          line = lines[i]
          p = index(line, ":")
          if (c > 1 && substr(line, 1, 1) != "#" && p > 1) {
            line = substr(line, 1, p - 1) " " c substr(line, p)
          }
          print line
        }
      }
    }' "$f" > "$out/$name"
done
