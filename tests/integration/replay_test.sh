#!/usr/bin/env bash
# Games by tick in the real window. Seed 1 played with the input of the kept
# victory (play, then hands off until the first murder) has its first murder
# at the tick and place of that replay, which was recorded headless: whatever
# the window's frame timing, the game is the same. The recording is kept as
# the last game beside the saved state and played headless ends as recorded. The
# kept victory and defeat played in the window at 16x end with the recorded
# final state, on their end screens, held until a key, then the menu; the
# high score is not touched.
# Usage: replay_test.sh <game executable> <data directory> <replays folder>
#        (under a private X display)
set -euo pipefail

game=$1
data=$2
replays=$3
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

view=800x430+0+0
recorded_end() { sed -n 's/^[0-9]* end //p' "$1"; }
click() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    xdotool mouseup 1
}

# Play from the menu, then nothing: with no input the view stays where it is
# until the first murder, when it travels to the body.
record_first_murder() {
    local name=$1
    start_game "$work" "$game" --seed 1 --record "$work/$name.replay"
    eventually shows_menu "$data"
    click 700 274
    eventually shows_city "$data"
    capture "$name-city"
    wait_until 120 changes_from "$name-city" "$name-moved" "$view" 120000 ||
        fail "no murder moved the view: ${why:-}"
    stop_game
    grep -m 1 ' check murder ' "$work/$name.replay" >"$work/$name.murder" ||
        fail "no murder in the recording $name"
    cmp -s "$work/$name.replay" "$XDG_STATE_HOME/brackenfold/last-game.replay" ||
        fail "the last game's replay beside the saved state is not the one recorded"
}
record_first_murder first
first=$(cat "$work/first.murder")
kept=$(grep -m 1 ' check murder ' "$replays/victory.replay")
[[ "$first" == "$kept" ]] || fail "seed 1 in the window murders otherwise: '$first', kept '$kept'"
ended=$("$game" --replay "$work/first.replay" --headless 2>"$work/stderr") ||
    fail "the recording did not replay headless"
[[ "$ended" == "$(recorded_end "$work/first.replay")" ]] ||
    fail "the recording replayed headless to '$ended'"

# Gold of the victory screen's title, or red of the game-over screen's.
title_pixels() {
    convert "$work/$1.png" -crop 600x120+100+10 +repage \
        -fx "$2" -format '%[fx:round(mean * w * h)]' info:
}
declare -A title=(
    [victory]='(r > 0.7 && g > 0.55 && b < 0.45) ? 1 : 0'
    [defeat]='(r > 0.7 && g < 0.35 && b < 0.35) ? 1 : 0'
)
ended() { [[ -s "$work/stdout" ]]; }
state="$XDG_STATE_HOME/brackenfold"
mkdir -p "$state"
printf 'highscore$$7' >"$state/brackenfold.state"
for name in victory defeat; do
    start_game "$work" "$game" --replay "$replays/$name.replay"
    eventually shows_city "$data"
    # To 16x, unless it has ended already (a key would then leave it).
    for _ in 1 2; do
        ended || xdotool key --window "$window" f
    done
    eventually ended
    [[ $(cat "$work/stdout") == "$(recorded_end "$replays/$name.replay")" ]] ||
        fail "the $name replay in the window ended otherwise than recorded"
    capture "$name-end"
    [[ $(title_pixels "$name-end" "${title[$name]}") -gt 1500 ]] ||
        fail "the $name replay does not hold its end screen"
    xdotool key --window "$window" space
    eventually shows_menu "$data"
    stop_game
done
[[ $(cat "$state/brackenfold.state") == 'highscore$$7'* ]] || fail "a replay wrote the high score"
echo "replay ok: the first murder as kept, $first"
