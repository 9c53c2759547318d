#!/usr/bin/env bash
# A whole game by keyboard alone, in a real window under Xvfb: the arrow key
# puts the menu's focus (a yellow frame) on play, Enter plays, Tab marks the
# person nearest the middle of the view (the accusation button appears) and
# Space accuses that person, an innocent one with seed 7 (the villain starts
# at the far left): a life icon breaks. Escape goes back to the menu, and the
# game's replay shows the keys and not one mouse event.
# Usage: keyboard_test.sh <game executable>
set -euo pipefail

game=$1
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
data=$(cd "$(dirname "$game")" && pwd)/data
tap() { xdotool key --window "$window" "$1"; }
# Pixels of the focus frame's yellow in a region of a capture.
yellow() {
    convert "$work/$1.png" -crop "$2" +repage \
        -fx '(r > 0.99 && g > 0.81 && g < 0.87 && b > 0.2 && b < 0.3) ? 1 : 0' \
        -format '%[fx:round(mean * w * h)]' info:
}
around_play=270x90+530+229

start_game "$work" "$game" --seed 7
eventually shows_menu "$data"
[[ $(yellow menu "$around_play") -lt 50 ]] || fail "a focus frame shows before any key"
tap Down
framed() {
    capture framed
    why="no focus frame around play ($(yellow framed "$around_play") yellow pixels)"
    (($(yellow framed "$around_play") > 500))
}
eventually framed

tap Return
eventually shows_city "$data"
button=210x46+590+434
capture unmarked
tap Tab
marked() {
    capture marked
    why="Tab showed no accusation button"
    (($(differing unmarked marked "$button" 10%) > 500))
}
eventually marked

for icon in 0 1 2; do
    [[ $(gold marked $icon) -gt 300 ]] || fail "life icon $icon was not whole before"
done
tap space
broken() {
    capture accused
    why="the rightmost life icon did not break"
    [[ $(gold accused 2) -lt 150 ]]
}
eventually broken

tap Escape
eventually shows_menu "$data"
stop_game
replay=$XDG_STATE_HOME/brackenfold/last-game.replay
[[ -f "$replay" ]] || fail "no replay of the game was kept"
grep -q ' press tab$' "$replay" || fail "the replay has no Tab: $(cat "$replay")"
grep -q 'check accused person [0-9]*, not the villain' "$replay" ||
    fail "the replay has no wrong accusation: $(cat "$replay")"
if grep -q 'mouse' "$replay"; then
    fail "the game saw the mouse: $(cat "$replay")"
fi
echo "ok: a keyboard-only game from the menu to a wrong accusation"
