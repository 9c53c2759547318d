#!/usr/bin/env bash
# Runs one fuzz target, built with the replay main instead of libFuzzer, over
# every seed of it, so that a fixed fault stays fixed without the fuzzer.
# Usage: fuzz/replay.sh <target executable> <target>
set -euo pipefail
mapfile -t seeds < <("$(dirname "${BASH_SOURCE[0]}")/seeds.sh" "$2")
if [[ ${#seeds[@]} -eq 0 ]]; then
    echo "no seeds for $2" >&2
    exit 1
fi
exec "$1" "${seeds[@]}"
