#!/usr/bin/env bash
# Fast checks that need no build: the sources are formatted, and every include keeps to the
# layers (fwcore <- rules <- charactermodel <- childwindows <- sheet <- app, and fwcore <- fw
# <- childwindows; scriptrunner stands alone). Tests and benchmarks may include anything.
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

# An include that a layer may not see is refused, whether it is written "fw/window.h",
# <fw/window.h> or "../fw/window.h": a quoted one is looked for beside its file first, as the
# compiler looks. Each library is a folder of its own, so a file's folder is its layer. Only fw
# includes Qt Widgets, however written (<QtWidgets/QWidget>; the build refuses <QWidget>
# itself), and the layers without windows include no Qt Gui header either.
if ! awk '
    BEGIN {
        # Which layers each layer may see.
        sees["fwcore"] = "fwcore"
        sees["scriptrunner"] = "scriptrunner"
        sees["fw"] = "fwcore scriptrunner fw"
        sees["rules"] = "fwcore rules"
        sees["charactermodel"] = "fwcore rules charactermodel"
        sees["childwindows"] = "fwcore fw rules charactermodel childwindows"
        sees["sheet"] = "fwcore fw rules charactermodel childwindows sheet"
        sees["app"] = "fwcore fw rules charactermodel childwindows sheet app"
        windowless["fwcore"] = windowless["scriptrunner"] = windowless["rules"] = 1
        windowless["charactermodel"] = 1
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
    function layer(path,    top) {
        top = path
        sub(/\/.*/, "", top)
        return (top in sees) ? top : ""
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
        if (!quoted && from != "fw" && inc ~ /^QtWidgets\//) {
            printf "%s:%d: includes <%s>: only fw uses Qt Widgets\n", FILENAME, FNR, inc
            bad = 1
        }
        if (!quoted && (from in windowless) && inc ~ /^QtGui\//) {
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
