#!/usr/bin/env bash
# Builds every fuzz target of fuzz/targets in the given build directory (one
# configured with -DBRACKENFOLD_FUZZ=ON) and fuzzes them from their seeds,
# side by side (as many at once as there are cores, or FUZZ_JOBS), each for
# its share of one time budget however many targets there are: the fuzzing
# done is the same on any machine, only the wall time shrinks with the cores.
# New inputs stay in a scratch copy of the corpus. A finding (crash, leak,
# timeout, out of memory) is kept in <build>/fuzz-artifacts/ and shown with
# its input and the command that reproduces it; it fails the run once every
# target has finished.
# Usage: fuzz/run.sh <build directory> [total seconds, default 120]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
total=${2:-120}
jobs=${FUZZ_JOBS:-$(nproc)}

mapfile -t targets < <(grep -Ev '^[[:space:]]*(#|$)' "$root/fuzz/targets" | awk '{print $1}')
seconds=$((total / ${#targets[@]}))
((seconds >= 5)) || seconds=5

cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# finding <target> <log>: what libFuzzer said about a finding, the input it
# wrote (its first bytes, as characters), and how to see it again.
finding() {
    local target=$1 log=$2 input
    tail -n 60 "$log"
    input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    echo "== $target: finding"
    if [[ -z "$input" || ! -f "$input" ]]; then
        echo "   (libFuzzer wrote no input; its log is above)"
        return
    fi
    echo "   input: $input ($(wc -c <"$input") bytes), its first 1024:"
    head -c 1024 "$input" | od -A d -c | sed 's/^/   /'
    echo "   reproduce: $build/fuzz/$target $input"
    echo "   (or without libFuzzer: build/fuzz/$target $input in a test build); once mended,"
    echo "   keep it as a seed in fuzz/corpus/$target/"
}

# fuzz <target>: fuzzes one target into $scratch/<target>.log, and says how
# it went in $scratch/<target>.report; fails when the target found something.
fuzz() {
    local target=$1 corpus="$scratch/$target.corpus" log="$scratch/$target.log"
    mkdir "$corpus"
    "$root/fuzz/seeds.sh" "$target" | while read -r seed; do
        cp "$seed" "$corpus/"
    done
    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
        -malloc_limit_mb=1024 -max_len=65536 -print_final_stats=1
        -artifact_prefix="$artifacts/$target-")
    if [[ -f "$root/fuzz/$target.dict" ]]; then
        options+=(-dict="$root/fuzz/$target.dict")
    fi
    if ! "$build/fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
        finding "$target" "$log" >"$scratch/$target.report"
        return 1
    fi
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "   $runs runs, $((runs / seconds)) per second, $(ls "$corpus" | wc -l) inputs in the corpus" \
        >"$scratch/$target.report"
}

echo "-- ${#targets[@]} targets, ${seconds}s each, $jobs at once"
declare -A running=()
failed=0
# finish: waits for one target under way and reports it.
finish() {
    local pid status=0
    wait -n -p pid "${!running[@]}" || status=$?
    local target=${running[$pid]}
    unset "running[$pid]"
    echo "-- $target (${seconds}s)"
    cat "$scratch/$target.report"
    ((status == 0)) || failed=1
}
for target in "${targets[@]}"; do
    while ((${#running[@]} >= jobs)); do
        finish
    done
    fuzz "$target" &
    running[$!]=$target
done
while ((${#running[@]} > 0)); do
    finish
done
exit "$failed"
