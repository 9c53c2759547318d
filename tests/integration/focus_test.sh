#!/usr/bin/env bash
# Switching to another window during a game pauses it, through the real
# window's focus events: the city stops moving, stays still when the game's
# window gets the focus back, and moves again after P.
# Usage: focus_test.sh <game executable>   (under a private X display)
set -euo pipefail

game=$1
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

start_game "$work" "$game" --seed 3
sleep 2
xdotool windowfocus --sync "$window"
# Play, with the button held for a few ticks as a hand holds it.
xdotool mousemove --window "$window" 675 274 mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 5
kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"

# Pixels of the city view (above the bottom bar) that change in one second.
moving() {
    import -window "$window" "$work/a.png"
    sleep 1
    import -window "$window" "$work/b.png"
    compare -metric AE -extract 800x430+0+0 "$work/a.png" "$work/b.png" null: 2>&1 |
        cut -d' ' -f1 || true
}
[[ $(moving) -gt 500 ]] || fail "the game is not running before the switch"

xev -geometry 100x100+0+0 >/dev/null 2>&1 &
helpers+=($!)
elsewhere=$(timeout 30 xdotool search --sync --onlyvisible --name '^Event Tester$' | head -n 1) ||
    fail "no other window to switch to"
xdotool windowfocus --sync "$elsewhere"
sleep 0.5
[[ $(moving) -eq 0 ]] || fail "the game did not pause when its window lost the focus"
xdotool windowfocus --sync "$window"
sleep 0.5
[[ $(moving) -eq 0 ]] || fail "the game resumed by itself when its window got the focus back"
xdotool key --window "$window" p
sleep 0.5
[[ $(moving) -gt 500 ]] || fail "P did not resume the game"

stop_game
echo "focus ok"
