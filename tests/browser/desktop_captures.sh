#!/usr/bin/env bash
# The desktop build's pictures that the browser's must match: its menu
# (menu.png) and its city probe's first view (city.png), each kept once the
# window shows it at rest. Run under with-xvfb.sh.
# Usage: desktop_captures.sh <native build directory> <data directory> <output directory>
set -euo pipefail
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
out=$(cd "$3" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../integration/game_process.sh"
ln -s "$data" "$work/data"

start_game "$work" "$build/brackenfold" --seed 7
eventually shows_menu "$data"
eventually settled menu 800x480+0+0
cp "$work/menu.png" "$out/menu.png"
stop_game

start_game "$work" "$build/tests/integration/city_probe"
eventually shows_city "$data"
eventually settled city 800x480+0+0
cp "$work/city.png" "$out/city.png"
stop_game
