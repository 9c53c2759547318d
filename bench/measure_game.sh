#!/usr/bin/env bash
# Measures games in the real program under Xvfb with software OpenGL: time
# from the click on "play" to the first city frame, CPU used while a game
# runs, and memory while playing and back in the menu after one game and
# after ten games in a row. Usage: bench/measure_game.sh <game executable>
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ "${1:-}" != --inside ]]; then
    exec "$root/tests/integration/with-xvfb.sh" "$0" --inside "$@"
fi
shift
game=$(realpath "$1")
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# A state of its own: measuring never touches the player's settings or score.
export XDG_STATE_HOME=$work/state

ALSOFT_DRIVERS=null "$game" --seed 7 >/dev/null 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1)
sleep 3

press() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown --window "$window" 1
    sleep 0.1
    xdotool mouseup --window "$window" 1
}
# The city is on screen once the first life icon (gold) is drawn.
in_city() {
    import -window "$window" "$work/frame.png" 2>/dev/null || return 1
    local gold
    gold=$(convert "$work/frame.png" -crop 50x48+0+5 +repage \
        -fx '(r > 0.6 && b < 0.45 && r - b > 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:)
    [[ $gold -gt 300 ]]
}
play() {
    local start
    start=$(date +%s.%N)
    press 700 274
    until in_city; do :; done
    awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'
}
to_menu() {
    xdotool keydown --window "$window" Escape
    sleep 0.1
    xdotool keyup --window "$window" Escape
    sleep 2
}
kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

echo "play to first city frame: $(play) s (polled, about 0.2 s resolution)"
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
echo "CPU while a game runs: $(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f %%", 100 * t / hz / 10 }') of one core (10 s)"
echo "memory while playing: $(kib VmRSS) KiB resident"
to_menu
echo "after 1 game, in the menu: $(kib VmRSS) KiB resident, peak $(kib VmHWM) KiB"
for game in 2 3 4 5 6 7 8 9 10; do
    play >/dev/null
    sleep 2
    to_menu
done
echo "after 10 games, in the menu: $(kib VmRSS) KiB resident, peak $(kib VmHWM) KiB"
