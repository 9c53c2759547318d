#!/usr/bin/env bash
# Measures the real program under Xvfb with software OpenGL: time from start
# to the first drawn menu frame, CPU used while idle in the menu, and peak
# memory; given a window that only clears 30 times a second
# (build/bench/bench_clear_window), its CPU over the same time, the floor.
# Usage: bench/measure_program.sh <game executable> [seconds idle] [clearing window]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ "${1:-}" != --inside ]]; then
    exec "$root/tests/integration/with-xvfb.sh" "$0" --inside "$@"
fi
shift
game=$(realpath "$1")
seconds=${2:-10}
floor=${3:+$(realpath "$3")}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# A state of its own: measuring never touches the player's settings or score.
export XDG_STATE_HOME=$work/state

start=$(date +%s.%N)
ALSOFT_DRIVERS=null "$game" >/dev/null 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1)
# The first frame that is not a single colour is the menu.
while :; do
    import -window "$window" "$work/frame.png" 2>/dev/null || continue
    spread=$(convert "$work/frame.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' && break
done
shown=$(date +%s.%N)
echo "start to first menu frame: $(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.2f s", b - a }') (polled, about 0.1 s resolution)"

sleep 2
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The CPU a process takes over `seconds`, in % of one core.
cpu() {
    local before after
    before=$(ticks "$1")
    sleep "$seconds"
    after=$(ticks "$1")
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f %%", 100 * t / hz / s }'
}
echo "idle in the menu: $(cpu "$pid") of one core"
echo "peak memory: $(awk '/VmHWM/ { printf "%.0f MiB", $2 / 1024 }' "/proc/$pid/status")"
kill -TERM "$pid"
wait "$pid"
if [[ -n "$floor" ]]; then
    "$floor" &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Clearing window$' >/dev/null
    sleep 2
    echo "a window that only clears: $(cpu "$pid") of one core"
    kill -TERM "$pid"
    wait "$pid"
fi
