#!/usr/bin/env bash
# Starts the real program in a window under Xvfb, captures the window and
# closes it with SIGTERM. Sound goes to OpenAL Soft's wave writer, never to a
# sound card. Usage: window_test.sh <game executable> [where to keep the capture]
set -euo pipefail

game=$1
keep=${2:-}
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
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

# A working directory without data: the game must find the data beside itself,
# and its saved state lands here.
cd "$work"
"$here/with-wave-sound.sh" "$work/sound.wav" "$game" --seed 7 >"$work/stdout" 2>"$work/stderr" &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) ||
    fail "no window titled Brackenfold"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ "$geometry" == "800x480" ]] || fail "window is $geometry, not 800x480"

# Give the first scene time to load and draw.
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"
import -window "$window" "$work/shot.png"
size=$(identify -format '%w %h' "$work/shot.png")
[[ "$size" == "800 480" ]] || fail "capture is $size"
spread=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the window looks blank (spread $spread)"
[[ -n "$keep" ]] && cp "$work/shot.png" "$keep"

# A wider window shows the same canvas, centred between black bars.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
xdotool windowsize "$window" 1000 480
sleep 1
import -window "$window" "$work/wide.png"
size=$(identify -format '%w %h' "$work/wide.png")
[[ "$size" == "1000 480" ]] || fail "resized capture is $size"
for x in 50 950; do
    bar=$(pixel "$work/wide.png" "$x" 240)
    [[ "$bar" == "black" || "$bar" == "srgb(0,0,0)" ]] || fail "no bar at x=$x: $bar"
done
for point in "100 100" "400 240" "700 400"; do
    read -r x y <<<"$point"
    [[ $(pixel "$work/wide.png" $((x + 100)) "$y") == $(pixel "$work/shot.png" "$x" "$y") ]] ||
        fail "the canvas moved or changed in the wider window at $x,$y"
done

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit status $status after SIGTERM"
grep -q "failed" "$work/stdout" && fail "start-up reported a failure"
[[ -s "$work/sound.wav" ]] || fail "no sound device: the wave writer got nothing"

# Ctrl-C in the terminal ends the game just as cleanly.
"$game" >"$work/stdout" 2>"$work/stderr" &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' >/dev/null ||
    fail "no window on the second start"
kill -INT "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit status $status after SIGINT"
echo "window ok: $geometry, spread $spread"
