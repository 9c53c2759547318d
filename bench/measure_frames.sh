#!/usr/bin/env bash
# Frames the real program shows under Xvfb with software OpenGL: while the
# view scrolls across the city (Right held for 1.2 s after going to its left
# edge), and while a replay plays 16 times as fast; with the CPU it takes.
# The replay must have been recorded by the same build on the same data
# (--record FILE, then play a minute or more).
# Usage: bench/measure_frames.sh <game executable> [replay file]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ "${1:-}" != --inside ]]; then
    exec "$root/tests/integration/with-xvfb.sh" "$0" --inside "$@"
fi
shift
game=$(realpath "$1")
replay=${2:+$(realpath "$2")}
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export XDG_STATE_HOME=$work/state

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Frames shown while `seconds` pass, and the cores the program used meanwhile.
count() {
    local before after start end
    before=$(cpu_ticks)
    start=$(date +%s.%N)
    "$root/bench/count_frames.py" "$window" "$1"
    after=$(cpu_ticks)
    end=$(date +%s.%N)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.2f cores\n", t / hz / (e - s) }'
}
start_game() {
    ALSOFT_DRIVERS=null "$game" "$@" >/dev/null 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1)
    sleep 2
}
stop_game() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

start_game --seed 7
xdotool mousemove --window "$window" 700 274 click --window "$window" 1
sleep 1
xdotool keydown --window "$window" Left
sleep 2.5
xdotool keyup --window "$window" Left
sleep 0.5
xdotool keydown --window "$window" Right
sleep 0.1
echo "scrolling: $(count 1.2)"
xdotool keyup --window "$window" Right
stop_game

if [[ -n "$replay" ]]; then
    start_game --replay "$replay"
    xdotool key --window "$window" f
    xdotool key --window "$window" f
    sleep 0.3
    echo "replay at 16x: $(count 3)"
    stop_game
fi
