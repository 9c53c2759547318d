#!/usr/bin/env bash
# Starts the real program in a window under Xvfb, captures the window and
# closes it with SIGTERM. Sound goes to OpenAL Soft's wave writer, never to a
# sound card. Then checks blending pixel by pixel in the probe's window, once
# for each probe given (a release and a GL-checked build).
# Usage: window_test.sh <game executable> <capture to keep or ""> <window probe>...
set -euo pipefail

game=$1
keep=$2
shift 2
probes=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
# Sends the signal to the program started last and expects it to end with status 0.
stop() {
    kill "-$1" "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "exit status $status after SIG$1"
}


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
rgb() { convert "$1" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:; }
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

stop TERM
grep -q "failed" "$work/stdout" && fail "start-up reported a failure"
[[ -s "$work/sound.wav" ]] || fail "no sound device: the wave writer got nothing"

# Ctrl-C in the terminal ends the game just as cleanly.
"$game" >"$work/stdout" 2>"$work/stderr" &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' >/dev/null ||
    fail "no window on the second start"
stop INT

# Icons: one too large for the X server to take in one request is made as
# small as the desktop shows icons, and one that cannot be read gives its one
# line; the game starts either way.
mkdir -p "$work/icons/data"
ln -s "$(cd "$(dirname "$game")/data" && pwd)"/* "$work/icons/data/"
rm "$work/icons/data/icon48.png" "$work/icons/data/icon256.png"
echo "not a picture" >"$work/icons/data/icon48.png"
convert -size 2048x2048 gradient:red-blue "PNG32:$work/icons/data/icon256.png"
(cd "$work/icons" && exec "$here/with-wave-sound.sh" "$work/sound.wav" "$game") \
    >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) ||
    fail "no window with a huge icon"
# The icons are set once the window shows.
icons=
deadline=$((SECONDS + 30))
while [[ -z "$icons" ]] && ((SECONDS < deadline)); do
    sleep 0.1
    icons=$(xprop -len 4000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
done
[[ "$icons" == "Icon (128 x 128) Icon (256 x 256) " ]] || fail "the window's icons are: '$icons'"
stop TERM
[[ "$(cat "$work/stderr")" == 'Cannot load picture "./data/icon48.png": not a PNG or JPEG picture' ]] ||
    fail "unexpected output about the icons"

# Translucent drawing over known colours: every channel within 3 of the
# value blending gives.
expect_rgb() {
    local shot=$1 x=$2 y=$3 what=$6
    read -r -a want <<<"$4"
    read -r -a got <<<"$(rgb "$shot" "$x" "$y")"
    for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        ((d >= -3 && d <= 3)) || fail "$what at $x,$y is ${got[*]}, not ${want[*]} ($5)"
    done
}
convert -size 40x40 xc:none -fill blue -draw 'rectangle 20,0 39,39' "PNG32:$work/half.png"
convert -size 40x40 xc:lime "PNG24:$work/solid.png"
for probe in "${probes[@]}"; do
    "$probe" "$work" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Blend probe$' | head -n 1) ||
        fail "no probe window from $probe"
    sleep 1
    import -window "$window" "$work/blend.png"
    expect_rgb "$work/blend.png" 70 90 "255 0 0" "a fully transparent pixel leaves the background" "$probe"
    expect_rgb "$work/blend.png" 110 90 "0 0 255" "an opaque pixel of a translucent picture" "$probe"
    expect_rgb "$work/blend.png" 240 90 "127 0 128" "half-transparent blue over red" "$probe"
    expect_rgb "$work/blend.png" 390 90 "127 128 0" "an opaque picture at alpha 0.5" "$probe"
    expect_rgb "$work/blend.png" 540 90 "0 255 0" "an opaque picture at alpha 1" "$probe"
    expect_rgb "$work/blend.png" 90 240 "200 150 100" "additive colour over grey" "$probe"
    expect_rgb "$work/blend.png" 220 240 "100 100 100" "a transparent pixel drawn additively" "$probe"
    expect_rgb "$work/blend.png" 260 240 "100 100 255" "an additive picture over grey" "$probe"
    # Scaled by 1.5 the canvas is filtered, and the left edge of the green
    # picture samples beyond it: the page's border gives green there, never
    # the blue of the picture packed next to it.
    xdotool windowsize "$window" 1200 720
    sleep 1
    import -window "$window" "$work/scaled.png"
    expect_rgb "$work/scaled.png" 750 135 "0 255 0" "the edge of a picture in a page, scaled" "$probe"
    stop TERM
    grep -q "GL error" "$work/stderr" && fail "the probe reported GL errors"
done
echo "window ok: $geometry, spread $spread, icons $icons; blending ok in ${#probes[@]} builds"
