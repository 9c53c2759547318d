#!/usr/bin/env bash
# Plays a real game in a real window under Xvfb: starts it from the menu,
# waits for the city, scrolls, marks a person by clicking it (the marker and
# the accusation button appear) and accuses that person with Space (a life
# icon breaks). Every step is captured.
# Usage: game_test.sh <game executable> <seed> [directory for the captures]
set -euo pipefail

game=$1
seed=$2
keep=${3:-}
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
    if [[ -n "$keep" ]]; then
        mkdir -p "$keep"
        cp "$work"/*.png "$keep"/ 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- stdout"; cat "$work/stdout" || true
    echo "--- stderr"; cat "$work/stderr" || true
    exit 1
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$work"
"$here/with-wave-sound.sh" "$work/sound.wav" "$game" --seed "$seed" >"$work/stdout" \
    2>"$work/stderr" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) ||
    fail "no window titled Brackenfold"

shot() { import -window "$window" "$work/$1.png"; }
# How many pixels of a region differ between two captures.
changed() {
    compare -metric AE -fuzz 10% -extract "$3" "$work/$1.png" "$work/$2.png" null: 2>&1 |
        cut -d' ' -f1 || true
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"; }
click() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.1
    xdotool click --window "$window" 1
}

sleep 3
alive
shot 1-menu

# The play button sits against the right edge, 4/7 down the screen.
click 700 274
sleep 4
alive
shot 2-city
# The view is 800 x 430; the bottom bar below it holds the hints and the button.
view=800x430+0+0
[[ $(changed 1-menu 2-city "$view") -gt 20000 ]] || fail "the city did not replace the menu"

# Scrolling moves the whole view: most of it changes.
xdotool keydown --window "$window" d
sleep 1
xdotool keyup --window "$window" d
sleep 0.5
shot 3-scrolled
[[ $(changed 2-city 3-scrolled "$view") -gt 100000 ]] || fail "D did not scroll the view"

# People are what moves in a still view: two captures a little apart differ
# only where somebody walks (and in the clock and hint read-outs, left out).
button=210x46+590+434
find_person() {
    shot still-a
    sleep 0.15
    shot still-b
    convert "$work/still-a.png" "$work/still-b.png" -compose difference -composite \
        -crop 800x370+0+60 +repage -colorspace Gray -threshold 8% \
        -define connected-components:verbose=true -define connected-components:area-threshold=60 \
        -connected-components 8 null: |
        awk '$NF ~ /gray\(255\)|white/ { split($3, c, ","); print int(c[1]), int(c[2]) + 60, $4 }' |
        sort -k3 -n -r | head -n 5
}
marked=
for attempt in 1 2 3 4 5 6; do
    while read -r x y _; do
        shot before-click
        click "$x" "$y"
        sleep 0.4
        shot 4-marked
        if [[ $(changed before-click 4-marked "$button") -gt 500 ]]; then
            marked="$x $y"
            break 2
        fi
    done < <(find_person)
    alive
done
[[ -n "$marked" ]] || fail "no click marked a person (the accusation button never showed)"

# Space accuses the marked person, an innocent one with this seed: the
# rightmost of the three life icons breaks.
sleep 0.5
shot before-space
xdotool key --window "$window" space
sleep 1
shot 5-accused
alive
icon=50x48+100+5
[[ $(changed before-space 5-accused "$icon") -gt 300 ]] || fail "no life icon broke"
[[ $(changed before-space 5-accused 100x48+0+5) -lt 300 ]] || fail "more than one icon broke"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit status $status after SIGTERM"
[[ -s "$work/sound.wav" ]] || fail "no sound reached the wave writer"
echo "game ok: marked the person at $marked and lost a chance"
