#!/usr/bin/env bash
# Fast checks that need no build: the sources are formatted, and every include keeps to the
# layers (fw's core <- rules <- the character model <- the character's windows <- app, and fw's
# core <- fw <- the character's windows). Tests and benchmarks may include anything.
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

# The files of the libraries that share a folder with another, as their CMakeLists.txt list
# them: fw's core beside fw, the character model beside the character's windows.
members() {
    awk -v start="$2" -v dir="$(dirname "$1")" '
        $0 ~ start { on = 1 }
        on {
            for (i = 1; i <= NF; i++) if ($i ~ /\.(h|cpp)$/) print dir "/" $i
            if ($0 ~ /\)/) on = 0
        }' "$1"
}
fwcore=$(members fw/CMakeLists.txt '^add_library\(fwcore ')
model=$( (members sheet/CMakeLists.txt '^target_sources\(charactermodel '
          members skills/CMakeLists.txt '^target_sources\(charactermodel ') | tr '\n' ' ')

# An include that a layer may not see is refused, whether it is written "fw/window.h",
# <fw/window.h> or "../fw/window.h": a quoted one is looked for beside its file first, as the
# compiler looks. The layers under the windows include no Qt Gui or Widgets header by its
# module either (<QtWidgets/QWidget>; the build refuses <QWidget> itself).
if ! awk -v fwcore="$fwcore" -v model="$model" '
    BEGIN {
        split(fwcore " " model, files, /[ \n]+/)
        for (i in files) if (files[i] != "") member[files[i]] = 1
        n = split(fwcore, list, /[ \n]+/)
        for (i = 1; i <= n; i++) if (list[i] != "") core[list[i]] = 1
        # Which layers each layer may see.
        sees["fwcore"] = "fwcore"
        sees["fw"] = "fwcore fw"
        sees["rules"] = "fwcore rules"
        sees["model"] = "fwcore rules model"
        sees["character"] = "fwcore fw rules model character"
        sees["app"] = "fwcore fw rules model character app"
    }
    # A path without "." and ".." steps.
    function normal(path,    parts, n, i, out, k) {
        n = split(path, parts, "/")
        k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
            out[++k] = parts[i]
        }
        path = ""
        for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    function layer(path,    top, stem) {
        top = path
        sub(/\/.*/, "", top)
        stem = path
        sub(/\.(h|cpp)$/, "", stem)
        if (top == "fw") return ((stem ".h") in core || (stem ".cpp") in core) ? "fwcore" : "fw"
        if (top == "rules") return "rules"
        if (top == "sheet" || top == "skills" || top == "optionsheets") {
            return ((stem ".h") in member || (stem ".cpp") in member) ? "model" : "character"
        }
        if (top == "app") return "app"
        return ""
    }
    function exists(path,    line, found) {
        found = (getline line < path) >= 0
        close(path)
        return found
    }
    /^[ \t]*#[ \t]*include[ \t]*["<]/ {
        from = layer(FILENAME)
        if (from == "") next
        inc = $0
        quoted = inc ~ /include[ \t]*"/
        sub(/^[^"<]*["<]/, "", inc)
        sub(/[">].*/, "", inc)
        path = inc
        if (quoted) {
            dir = FILENAME
            sub(/[^\/]*$/, "", dir)
            if (inc ~ /^\./ || inc !~ /\// || exists(dir inc)) path = dir inc
        }
        path = normal(path)
        to = layer(path)
        if (to != "" && index(" " sees[from] " ", " " to " ") == 0) {
            printf "%s:%d: includes %s, a header of %s, which %s may not see\n",
                   FILENAME, FNR, (quoted ? "\"" inc "\"" : "<" inc ">"), to, from
            bad = 1
        }
        if (!quoted && (from == "fwcore" || from == "rules" || from == "model") &&
            inc ~ /^Qt(Gui|Widgets)\//) {
            printf "%s:%d: includes <%s>: %s has no windows\n", FILENAME, FNR, inc, from
            bad = 1
        }
    }
    END { exit bad }
' "${sources[@]}" >&2; then
    echo "check: a lower layer reaches a higher one only through an interface it declares" >&2
    status=1
fi

exit $status
