#!/usr/bin/env bash
# Builds every fuzz target of fuzz/targets in the given build directory (one
# configured with -DBRACKENFOLD_FUZZ=ON) and fuzzes them in turn from their
# seeds, sharing one time budget, however many targets there are. New inputs
# stay in a scratch copy of the corpus; a crash is kept in
# <build>/fuzz-artifacts/ and stops the run.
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
        tail -n 60 "$log"
        echo "$target failed; the input is in $artifacts (add it to fuzz/corpus/$target/ once fixed)"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "   $runs runs, $((runs / seconds)) per second, $(ls "$corpus" | wc -l) inputs in the corpus"
    rm -rf "$corpus" "$log"
done
