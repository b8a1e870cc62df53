#!/usr/bin/env bash
# Fast checks that need no build: the sources are formatted, and every include keeps to the
# layers (fw <- rules <- the character: sheet, skills, optionsheets <- app). Tests and
# benchmarks may include anything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# Tracked sources and new ones not yet added; a tracked file deleted in the work tree is gone.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)

status=0

if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "check: format the sources above with clang-format -i" >&2
    status=1
fi

# An include of a higher layer from a lower one is refused.
if ! awk '
    function layer(path, top) {
        top = path
        sub(/\/.*/, "", top)
        if (top == "fw") return 0
        if (top == "rules") return 1
        if (top == "sheet" || top == "skills" || top == "optionsheets") return 2
        if (top == "app") return 3
        return -1
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
        inc = $0
        sub(/^[^"]*"/, "", inc)
        sub(/".*/, "", inc)
        from = layer(FILENAME)
        if (from >= 0 && layer(inc) > from) {
            printf "%s:%d: includes \"%s\", from a higher layer\n", FILENAME, FNR, inc
            bad = 1
        }
    }
    END { exit bad }
' "${sources[@]}" >&2; then
    echo "check: a lower layer reaches a higher one only through an interface it declares" >&2
    status=1
fi

exit $status
