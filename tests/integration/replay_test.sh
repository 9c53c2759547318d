#!/usr/bin/env bash
# Games by tick in the real window. The same seed played twice with the same
# input (play, then hands off) has its first murder at the same tick and
# place, whatever the window's frame timing; each recording played headless
# ends as recorded. The kept victory and defeat played in the window at 16x
# end with the recorded final state, on their end screens, held until a key,
# then the menu; the high score is not touched.
# Usage: replay_test.sh <game executable> <replays folder>   (under a private X display)
set -euo pipefail

game=$1
replays=$2
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

# Tries a condition five times a second until it holds or `seconds` pass.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
shot() { import -window "$window" "$work/$1.png"; }
# How many pixels of the view (above the bottom bar) differ between two captures.
view_changed() {
    compare -metric AE -fuzz 10% -extract 800x430+0+0 "$work/$1.png" "$work/$2.png" null: 2>&1 |
        cut -d' ' -f1 || true
}
# The window shows a picture, not the black of a window still starting.
drawn() {
    shot now
    [[ $(convert "$work/now.png" -colorspace Gray -threshold 5% -format '%[fx:round(mean * w * h)]' info:) -gt 100000 ]]
}
# The view moved by more than a third of its pixels since the capture $1.
moved_from() {
    shot now
    [[ $(view_changed "$1" now) -gt ${2:-120000} ]]
}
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
    wait_until 30 drawn || fail "no menu"
    shot menu
    click 700 274
    wait_until 60 moved_from menu 20000 || fail "play did not show the city"
    shot city
    wait_until 120 moved_from city || fail "no murder moved the view"
    stop_game
    grep -m 1 ' check murder ' "$work/$name.replay" >"$work/$name.murder" ||
        fail "no murder in the recording $name"
    cmp -s "$work/$name.replay" "$XDG_STATE_HOME/brackenfold/last-game.replay" ||
        fail "the last game's replay beside the saved state is not the one recorded"
}
record_first_murder first
record_first_murder second
first=$(cat "$work/first.murder")
[[ "$first" == "$(cat "$work/second.murder")" ]] ||
    fail "two runs of seed 1 differ: '$first' and '$(cat "$work/second.murder")'"
for name in first second; do
    ended=$("$game" --replay "$work/$name.replay" --headless 2>"$work/stderr") ||
        fail "the recording $name did not replay headless"
    [[ "$ended" == "$(recorded_end "$work/$name.replay")" ]] ||
        fail "the recording $name replayed headless to '$ended'"
done

# Gold of the victory screen's title, or red of the game-over screen's.
title_pixels() {
    convert "$work/$1.png" -crop 600x120+100+10 +repage \
        -fx "$2" -format '%[fx:round(mean * w * h)]' info:
}
declare -A title=(
    [victory]='(r > 0.7 && g > 0.55 && b < 0.45) ? 1 : 0'
    [defeat]='(r > 0.7 && g < 0.35 && b < 0.35) ? 1 : 0'
)
state="$XDG_STATE_HOME/brackenfold"
mkdir -p "$state"
printf 'highscore$$7' >"$state/brackenfold.state"
for name in victory defeat; do
    : >"$work/stdout"
    start_game "$work" "$game" --replay "$replays/$name.replay"
    wait_until 30 drawn || fail "the $name replay shows nothing"
    xdotool key --window "$window" f
    xdotool key --window "$window" f
    wait_until 120 test -s "$work/stdout" || fail "the $name replay did not end"
    [[ $(cat "$work/stdout") == "$(recorded_end "$replays/$name.replay")" ]] ||
        fail "the $name replay in the window ended otherwise than recorded"
    shot "$name-end"
    [[ $(title_pixels "$name-end" "${title[$name]}") -gt 1500 ]] ||
        fail "the $name replay does not hold its end screen"
    xdotool key --window "$window" space
    wait_until 30 moved_from "$name-end" || fail "a key did not leave the $name replay for the menu"
    stop_game
done
[[ $(cat "$state/brackenfold.state") == 'highscore$$7'* ]] || fail "a replay wrote the high score"
echo "replay ok: the first murder twice $first"
