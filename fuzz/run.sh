#!/usr/bin/env bash
# Builds every fuzz target of fuzz/targets in the given build directory (one
# configured with -DBRACKENFOLD_FUZZ=ON) and fuzzes them in turn from their
# seeds, sharing one time budget, however many targets there are. New inputs
# stay in a scratch copy of the corpus. A finding (crash, leak, timeout, out
# of memory) is kept in <build>/fuzz-artifacts/ and shown with the input and
# the command that reproduces it; the other targets are still fuzzed, and the
# run fails at the end.
# Usage: fuzz/run.sh <build directory> [total seconds, default 120]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
total=${2:-120}

mapfile -t targets < <(grep -Ev '^[[:space:]]*(#|$)' "$root/fuzz/targets" | awk '{print $1}')
seconds=$((total / ${#targets[@]}))
((seconds >= 5)) || seconds=5

cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# report <target> <log>: what libFuzzer said about the finding, the input as
# text or bytes, and how to see it again.
report() {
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

findings=0
for target in "${targets[@]}"; do
    corpus=$(mktemp -d)
    log=$(mktemp)
    "$root/fuzz/seeds.sh" "$target" | while read -r seed; do
        cp "$seed" "$corpus/"
    done
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
    if [[ -f "$root/fuzz/$target.dict" ]]; then
        options+=(-dict="$root/fuzz/$target.dict")
    fi
    echo "-- $target (${seconds}s)"
    if ! "$build/fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
        report "$target" "$log"
        findings=$((findings + 1))
    else
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "   $runs runs, $((runs / seconds)) per second, $(ls "$corpus" | wc -l) inputs in the corpus"
    fi
    rm -rf "$corpus" "$log"
done
if ((findings > 0)); then
    echo "fuzzing: $findings of ${#targets[@]} targets had a finding (shown above)"
    exit 1
fi
