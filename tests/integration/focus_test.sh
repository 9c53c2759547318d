#!/usr/bin/env bash
# Switching to another window during a game pauses it, through the real
# window's focus events: the city stops moving, stays still when the game's
# window gets the focus back, and moves again after P.
# Usage: focus_test.sh <game executable>   (under a private X display)
set -euo pipefail

game=$1
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

data=$(cd "$(dirname "$game")" && pwd)/data
start_game "$work" "$game" --seed 3
eventually shows_menu "$data"
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 675 274 click 1
eventually shows_city "$data"

# The city view (above the bottom bar), where people walk while the game runs.
view=800x430+0+0
# moving <name>: the game runs: its city moves from one capture to the next.
moving() {
    capture "$1-first"
    wait_until 10 changes_from "$1-first" "$1" "$view" 500
}
eventually moving running

xev -geometry 100x100+0+0 >/dev/null 2>&1 &
helpers+=($!)
elsewhere=$(window_named '^Event Tester$') || fail "no other window to switch to"
xdotool windowfocus --sync "$elsewhere"
eventually settled paused "$view"
unchanged_for 1 paused "$view"
xdotool windowfocus --sync "$window"
unchanged_for 1 refocused "$view"
xdotool key --window "$window" p
moving resumed || fail "P did not resume the game"

stop_game
echo "focus ok"
