#!/usr/bin/env bash
# Lists the seed files of one fuzz target, one a line: its committed corpus
# and the shipped data files the table in fuzz/targets names for it.
# Usage: fuzz/seeds.sh <target>
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=$1

line=$(grep -E "^$target([[:space:]]|$)" "$root/fuzz/targets") || {
    echo "fuzz/seeds.sh: no target '$target' in fuzz/targets" >&2
    exit 2
}
read -r _ patterns <<<"$line"
if [[ -d "$root/fuzz/corpus/$target" ]]; then
    find "$root/fuzz/corpus/$target" -type f | sort
fi
if [[ "$patterns" != "-" ]]; then
    for pattern in $patterns; do
        find "$root/data" -maxdepth 1 -type f -name "$pattern" | sort
    done
fi
