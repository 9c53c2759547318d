#!/usr/bin/env bash
# Plays a real game in a real window under Xvfb: starts it from the menu,
# waits for the city, scrolls, marks a person by clicking it (the marker and
# the accusation button appear) and accuses that person with Space (a life
# icon breaks). Every step is captured. With seed 7 the villain starts at the
# far left of the city (a scenario test holds the game to that), so whoever
# walks in the view scrolled to the right is innocent.
# Usage: game_test.sh <game executable> <seed> [directory for the captures]
set -euo pipefail

game=$1
seed=$2
keep=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
# The captures are kept, whatever the outcome, for a look at each step.
keep_shots() {
    if [[ -n "$keep" ]]; then
        mkdir -p "$keep"
        cp "$work"/[0-9]-*.png "$keep"/ 2>/dev/null || true
    fi
}
trap 'keep_shots; cleanup' EXIT
show_attempts() { echo "--- attempts"; cat "$work/attempts" 2>/dev/null || true; }

data=$(cd "$(dirname "$game")" && pwd)/data
start_game "$work" "$game" --seed "$seed"
shot() { capture "$1"; }
# How many pixels of a region differ between two captures.
changed() { differing "$1" "$2" "$3" 10%; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"; }
# A click, pressed and released within a tick: the game keeps a press that
# was released before the tick that looks at it.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# A key tapped the same way.
tap() { xdotool key --window "$window" "$1"; }

eventually shows_menu "$data"
cp "$work/menu.png" "$work/1-menu.png"

# The play button sits against the right edge, 4/7 down the screen.
click 700 274
eventually shows_city "$data"
cp "$work/city.png" "$work/2-city.png"
# The view is 800 x 430; the bottom bar below it holds the hints and the button.
view=800x430+0+0
[[ $(changed 1-menu 2-city "$view") -gt 20000 ]] || fail "the city did not replace the menu"

# Scrolling moves the whole view: most of it changes.
xdotool keydown --window "$window" d
eventually changes_from 2-city 3-scrolled "$view" 100000
xdotool keyup --window "$window" d

# People are what moves: a capture while they walk and one once P has frozen
# them differ only where somebody walks (the clock and the hint bar are left
# out; the paused game's dimming is undone first, and the pause's lines of
# text are wider than anybody). A walker leaves two patches close together,
# where he was and where he stands now; their middle is within a few pixels
# of him.
button=210x46+590+434
people_view=800x370+0+60
# find_people: leaves in $people the middles of the walkers, one "x y" a line.
find_people() {
    shot walking
    # Somebody has taken a step since that capture before the game stops.
    eventually changes_from walking stepped "$people_view" 0
    tap p
    eventually settled paused "$people_view"
    # The pause dims the city to 40 %.
    people=$(convert "$work/walking.png" \( "$work/paused.png" -evaluate multiply 2.5 \) \
        -compose difference -composite \
        -crop "$people_view" +repage -colorspace Gray -threshold 8% \
        -define connected-components:verbose=true -define connected-components:area-threshold=60 \
        -connected-components 8 null: |
        awk 'BEGIN { n = 0 }
             $NF ~ /gray\(255\)|white/ {
                 split($2, box, /[x+]/)
                 left = box[3]; top = box[4] + 60; right = left + box[1]; bottom = top + box[2]
                 for (i = 0; i < n; i++) {
                     if (left < R[i] + 30 && right > L[i] - 30 && top < B[i] + 30 && bottom > T[i] - 30) {
                         break
                     }
                 }
                 if (i == n) { L[n] = left; T[n] = top; R[n] = right; B[n] = bottom; n++; next }
                 if (left < L[i]) L[i] = left
                 if (top < T[i]) T[i] = top
                 if (right > R[i]) R[i] = right
                 if (bottom > B[i]) B[i] = bottom
             }
             END {
                 for (i = 0; i < n; i++) {
                     if (R[i] - L[i] <= 90 && B[i] - T[i] <= 100) print int((L[i] + R[i]) / 2), int((T[i] + B[i]) / 2)
                 }
             }')
}
# With the game paused over a person, P resumes it and the click follows at
# once, before anybody has taken more than a step or two. A click that marks
# somebody shows the accusation button in the bottom bar.
marked=
for attempt in 1 2 3 4 5 6 7 8; do
    find_people
    echo "attempt $attempt:" $people >>"$work/attempts"
    read -r x y <<<"${people:-0 0}"
    if [[ -n "$people" ]]; then
        xdotool mousemove --window "$window" "$x" "$y" key --window "$window" p click 1
        # Once people walk again the game has had the click too: it came
        # with the P, and the frame that shows them moving shows its effect.
        eventually changes_from paused resumed "$people_view" 0
        shot 4-marked
        if [[ $(changed stepped 4-marked "$button") -gt 500 ]]; then
            marked="$x $y"
            break
        fi
    else
        tap p
    fi
    alive
done
[[ -n "$marked" ]] || { show_attempts; fail "no click marked a person (the button never showed)"; }

# Space accuses the marked person, an innocent one with this seed: the
# rightmost of the three life icons breaks.
shot before-space
for icon in 0 1 2; do
    [[ $(gold before-space $icon) -gt 300 ]] || fail "life icon $icon was not whole before"
done
tap space
broken() {
    shot 5-accused
    why="the rightmost life icon did not break"
    [[ $(gold 5-accused 2) -lt 150 ]]
}
eventually broken
alive
for icon in 0 1; do
    [[ $(gold 5-accused $icon) -gt 300 ]] || fail "life icon $icon broke too"
done

# Played on to a murder, the witnesses' clues come into the notes at the top
# left, in yellow lines under the title where "No clue heard yet" was, in grey.
clue_lines=250x56+5+82
clues() {
    shot 6-notebook
    why="no clue came into the notes"
    local yellow
    yellow=$(convert "$work/6-notebook.png" -crop "$clue_lines" +repage \
        -fx '(r > 0.8 && g > 0.8 && b < 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:)
    ((yellow > 100))
}
wait_until 180 clues || fail "$why"
alive

stop_game
[[ -s "$work/sound.wav" ]] || fail "no sound reached the wave writer"
echo "game ok: marked the person at $marked, lost a chance and noted the clues of a murder"
