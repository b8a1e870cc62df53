#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ and fuzzes every target at
# the same time for the given number of seconds (600 unless told), each on a fresh copy of its
# seed corpus (tests/fuzz/corpus/<target>), then prints a line per target: executions,
# executions per second, corpus size and findings. A target that finds a fault is started
# again for the time left; its findings (crash-, leak-, timeout-, oom- inputs) and logs stay in
# build-fuzz/fuzz-run/<target>/.
#
#   scripts/fuzz.sh [seconds] [target...]
#
# TALLIVAR_FUZZ_PARALLEL caps how many targets run at once (all of them unless set); the
# others wait their turn. TALLIVAR_FUZZ_RUNS stops a target once it has run that many inputs,
# before its time is up. Exits 1 when any target found anything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true

"$top/scripts/setup.sh"

build="$top/build-fuzz"
run="$build/fuzz-run"
seeds="$top/tests/fuzz/corpus"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(find "$seeds" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
fi
parallel=${TALLIVAR_FUZZ_PARALLEL:-${#targets[@]}}
runs=${TALLIVAR_FUZZ_RUNS:-0}

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALLIVAR_FUZZ=ON -DTALLIVAR_BENCH=OFF -DTALLIVAR_TESTS=ON >/dev/null
cmake --build "$build" -j"$parallel" --target "${targets[@]/#/fuzz_}" >/dev/null

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
# Undefined behaviour is a finding, not a warning. Allocations keep no call stack: Qt is built
# without frame pointers, so the fast unwinder's stacks through it are garbage, each one new,
# and keeping them all outgrows any memory limit within the hour. Run a finding's input alone
# (fuzz_<target> <file>) for its full report.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="malloc_context_size=0"

# The longest input worth trying: a rules file of a hundred lines, a document of a few dozen;
# sub-skills lines are short, and those targets write and read a file for every input.
max_len() {
    case "$1" in
        subskills | subskillsfile) echo 1024 ;;
        chardoc | roundtrip) echo 2048 ;;
        *) echo 4096 ;;
    esac
}

dict() {
    case "$1" in
        chardoc | roundtrip) echo "-dict=$top/tests/fuzz/document.dict" ;;
    esac
}

fuzz_target() {
    local name=$1
    local dir="$run/$name"
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/findings"
    cp "$seeds/$name"/* "$dir/corpus/"
    local start=$SECONDS
    local end=$((SECONDS + seconds))
    local executions=0 round=0 findings=0
    # A fault stops libFuzzer; fuzzing goes on for the time and runs left, up to ten findings.
    while [ $((end - SECONDS)) -gt 0 ] && [ "$findings" -lt 10 ]; do
        local left=-1
        if [ "$runs" -gt 0 ]; then
            left=$((runs - executions))
            [ "$left" -gt 0 ] || break
        fi
        round=$((round + 1))
        local log="$dir/log.$round"
        # shellcheck disable=SC2046
        "$build/tests/fuzz/fuzz_$name" -max_total_time=$((end - SECONDS)) -runs="$left" \
            -max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$dir/findings/" $(dict "$name") \
            "$dir/corpus" >"$log" 2>&1 || true
        local n
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        executions=$((executions + ${n:-0}))
        findings=$(find "$dir/findings" -type f \
            \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    done
    local elapsed=$((SECONDS - start))
    [ "$elapsed" -gt 0 ] || elapsed=1
    printf '%-14s %12d %10d %8d %9d\n' "$name" "$executions" $((executions / elapsed)) \
        "$(find "$dir/corpus" -type f | wc -l)" "$findings" >"$dir/summary"
}

mkdir -p "$run"
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    fuzz_target "$name" &
done
wait

printf '%-14s %12s %10s %8s %9s\n' target executions exec/s corpus findings
status=0
for name in "${targets[@]}"; do
    cat "$run/$name/summary"
    [ "$(awk '{print $5}' "$run/$name/summary")" -eq 0 ] || status=1
done
exit $status
