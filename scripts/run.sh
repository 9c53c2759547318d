#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/deps.sh" run
cmake -S "$root" -B "$root/build" -DBRACKENFOLD_TESTS=OFF -DBRACKENFOLD_BENCH=OFF >/dev/null
cmake --build "$root/build" --target brackenfold -j "$(nproc)"
cd "$root"
exec "$root/build/brackenfold" "$@"
