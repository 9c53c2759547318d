#!/usr/bin/env bash
# The main menu as a player meets it, in a real window under Xvfb: the
# instructions and credits panels open with their text and close on a click,
# the menu music is heard (through OpenAL Soft's wave writer), and play leaves
# the menu. Usage: mainmenu_test.sh <game executable> [directory for the captures]
set -euo pipefail

game=$1
keep=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
on_fail() { keep_captures; }

keep_captures() {
    [[ -n "$keep" ]] || return 0
    for shot in menu instructions closed credits settings settings-quieter play; do
        [[ -e "$work/$shot.png" ]] && cp "$work/$shot.png" "$keep/mainmenu-$shot.png"
    done
    return 0
}

data=$(cd "$(dirname "$game")" && pwd)/data
start_game "$work" "$game" --seed 5

# A quick click, pressed and released well within one tick.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# 1 when the pixel is the panel's light paper.
paper() {
    convert "$work/$1.png" -format \
        "%[fx:(p{$2,$3}.r>0.78 && p{$2,$3}.g>0.78 && p{$2,$3}.b>0.66) ? 1 : 0]" info:
}
# Share of dark (text) pixels in a rectangle: width height left top.
ink() {
    convert "$work/$1.png" -crop "${2}x${3}+${4}+${5}" +repage -colorspace Gray \
        -threshold 35% -format '%[fx:1-mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Loading, then the menu; the panel's place shows the city behind it.
eventually shows_menu "$data"
[[ $(paper menu 400 420) == 0 ]] || fail "the panel shows before any click"

# panel_shown <name>: captures the window as <name> and succeeds once the
# panel has slid up (500 ms) with the first line of text on it, and nothing
# is written below where the instructions end.
panel_shown() {
    local shot=$1
    capture "$shot"
    why="$shot: no panel at the screen's centre"
    [[ $(paper "$shot" 400 420) == 1 ]] || return 1
    local first_line rest
    first_line=$(ink "$shot" 480 18 120 62)
    rest=$(ink "$shot" 560 20 120 414)
    why="$shot: no text on the panel's first line ($first_line)"
    above "$first_line" 0.03 || return 1
    why="$shot: ink where the panel should be empty ($rest)"
    above 0.005 "$rest"
}
panel_closed() {
    capture "$1"
    why="$1: the panel stayed after a click"
    [[ $(paper "$1" 400 420) == 0 ]]
}
click 700 342
eventually panel_shown instructions

# Any click closes it at once.
click 100 100
eventually panel_closed closed

click 700 411
eventually panel_shown credits
difference=$(compare -metric AE -crop 480x18+120+62 "$work/instructions.png" "$work/credits.png" \
    null: 2>&1 || true)
above "$difference" 500 || fail "credits and instructions show the same first line"

# The settings: their paper with a line of text at the top of each column;
# the menu key leaves them, and the arrows change the line with the focus.
click 100 100
eventually panel_closed closed
click 700 205
settings_shown() {
    capture "$1"
    why="$1: no settings paper"
    [[ $(paper "$1" 400 420) == 1 ]] || return 1
    why="$1: no text on the first lines"
    above "$(ink "$1" 250 16 110 92)" 0.03 && above "$(ink "$1" 250 16 420 92)" 0.03
}
eventually settings_shown settings
xdotool key --window "$window" Left
sleep 0.3
eventually settings_shown settings-quieter
above "$(differing settings settings-quieter 250x16+110+92)" 20 || fail "Left changed nothing"
xdotool key --window "$window" Escape
eventually panel_closed settings-closed

# The press of play closes the panel, its release leaves the menu.
click 700 274
eventually changes_from menu play 250x200+550+240 10000

# The menu music played from the menu's first second on.
eventually sound_lasts 3
stop_game
music=$(sox "$work/sound.wav" -n trim 1 2 stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
above "$music" 0.02 || fail "no menu music in the capture (rms $music)"
keep_captures
echo "menu ok: panels open and close, music rms $music"
