#!/usr/bin/env bash
# Builds every fuzz target in the given build directory and runs each for a
# while, starting from the shipped data of its kind.
# Usage: fuzz/run.sh <build directory> [seconds per target]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
seconds=${2:-20}

# target: the shipped files it starts from
declare -A seeds=(
    [fuzz_picture]="png jpg"
    [fuzz_samples]="wav"
    [fuzz_text]="xml tmx"
    [fuzz_font]="xml"
    [fuzz_settings]=""
    [fuzz_mapreader]="tmx"
    [fuzz_base64]="tmx"
)

cmake --build "$build" -j "$(nproc)" --target "${!seeds[@]}"
for target in "${!seeds[@]}"; do
    corpus=$(mktemp -d)
    for extension in ${seeds[$target]}; do
        find "$root/data" -maxdepth 1 -name "*.$extension" -exec cp {} "$corpus" \;
    done
    echo "-- $target (${seconds}s)"
    log=$(mktemp)
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "$corpus" >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    grep -E "^#[0-9]+.*DONE" "$log" || tail -n 1 "$log"
    rm -rf "$corpus" "$log"
done
