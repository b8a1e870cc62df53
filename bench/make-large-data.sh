#!/usr/bin/env bash
# Writes a rules folder COPIES (100 unless given) times the size of the sample one, grown in one
# of two ways:
# - by default each rules file is repeated whole, every entry line of a copy taking a numbered
#   name ("Craft 2:"), so each copy adds new table entries instead of replacing old ones.
#   Section headings and comments repeat with their copy, so every copy reads as the sample
#   does; a skill's sub-skills line is numbered like the skill. The skills grow; no list does.
# - with --subskills the skills stay as they are and every sub-skills line holds its list
#   COPIES times, the copies numbered ("Alchemy 2"), as a long campaign's lists grow; every
#   named sub-skill that a class's or race's skill list, a race's bonus or a feat's field names
#   ("Knowledge(Arcana)", "Perform(Act)[+4]") is named in each copy too, so those lists grow
#   with it.
# Other files (class scripts) are copied as they are.
# Usage: make-large-data.sh [--subskills] SAMPLE_FOLDER OUT_FOLDER [COPIES]
set -euo pipefail
mode=skills
if [ "${1:-}" = --subskills ]; then
  mode=subskills
  shift
fi
sample=$1
out=$2
copies=${3:-100}
mkdir -p "$out"

# Repeats each file whole, its entries renamed in every copy after the first.
grow_skills() {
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
    }' "$1"
}

# Gives every sub-skills list, and every named sub-skill elsewhere, its numbered copies.
grow_subskills() {
  awk -v copies="$copies" -v subfile="$2" '
    BEGIN { FS = OFS = "\t" }
    # "name" and its copies "name 2".. in turn, joined by sep.
    function copiesOf(name, sep,    c, s) {
      s = name
      for (c = 2; c <= copies; c++) s = s sep name " " c
      return s
    }
    # A field naming one sub-skill, "Skill(sub)" with whatever follows, and its copies.
    function named(field, sep,    lp, rp, s, c) {
      lp = index(field, "(")
      rp = index(field, ")")
      if (lp < 2 || rp < lp + 2 || substr(field, lp, 5) == "(...)") return field
      s = field
      for (c = 2; c <= copies; c++)
        s = s sep substr(field, 1, rp - 1) " " c substr(field, rp)
      return s
    }
    /^#/ || index($0, ":") < 2 { print; next }
    subfile {
      # The first field holds the name and the first sub-skill, the others one each.
      p = index($0, ":")
      head = substr($0, 1, p)
      n = split(substr($0, p + 1), subs, "\t")
      line = head
      for (c = 1; c <= copies; c++) {
        for (i = 1; i <= n; i++) {
          s = subs[i]
          if (s ~ /^[ ]*$/) continue
          if (c > 1 && !sub(/'"'"'$/, " " c "'"'"'", s)) s = s " " c
          line = line "\t" s
        }
      }
      print line
      next
    }
    {
      for (i = 2; i <= NF; i++) {
        if ($i ~ /^skills\[.*\]$/) {
          n = split(substr($i, 8, length($i) - 8), items, ", ")
          list = ""
          for (j = 1; j <= n; j++) list = list (j > 1 ? ", " : "") named(items[j], ", ")
          $i = "skills[" list "]"
        } else {
          $i = named($i, "\t")
        }
      }
      print
    }' "$1"
}

for f in "$sample"/*; do
  name=$(basename "$f")
  case "$name" in
    Races.txt | Class_Skills.txt | Skills-3.5.txt | SubSkills.txt | QV_Feats.txt) ;;
    *)
      cp "$f" "$out/$name"
      continue
      ;;
  esac
  if [ "$mode" = skills ]; then
    grow_skills "$f" > "$out/$name"
  elif [ "$name" = Skills-3.5.txt ]; then
    cp "$f" "$out/$name"
  else
    grow_subskills "$f" "$([ "$name" = SubSkills.txt ] && echo 1 || echo "")" > "$out/$name"
  fi
done
