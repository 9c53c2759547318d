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

# From the release of the button (buttons act on release) to the first look
# at the window that shows the city, and the look before it, which did not.
play() {
    xdotool mousemove --window "$window" 700 274 mousedown --window "$window" 1
    sleep 0.1
    "$root/bench/wait_for_city.py" "$window"
}
to_menu() {
    xdotool keydown --window "$window" Escape
    sleep 0.1
    xdotool keyup --window "$window" Escape
    sleep 2
}
kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

before=$(cpu_ticks)
took=$(play)
after=$(cpu_ticks)
echo "play to first city frame: $took s, $(((after - before) * 1000 / $(getconf CLK_TCK))) ms of CPU (all threads)"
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
