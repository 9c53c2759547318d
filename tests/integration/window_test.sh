#!/usr/bin/env bash
# Starts the real program in a window under Xvfb, captures the window, shows
# it wider and full screen (the canvas keeps its shape), starts it with a
# huge icon and an unreadable one, and closes it with
# SIGTERM. Sound goes to OpenAL Soft's wave writer, never to a sound card.
# Then checks blending pixel by pixel in the probe's window, once for each
# probe given (a release and a GL-checked build).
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

# A working directory without data: the game must find the data beside itself.
data=$(cd "$(dirname "$game")" && pwd)/data
start_game "$work" "$game" --seed 7
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ "$geometry" == "800x480" ]] || fail "window is $geometry, not 800x480"

# The first scene has loaded and drawn once the menu shows.
eventually shows_menu "$data"
cp "$work/menu.png" "$work/shot.png"
size=$(identify -format '%w %h' "$work/shot.png")
[[ "$size" == "800 480" ]] || fail "capture is $size"
spread=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the window looks blank (spread $spread)"
[[ -n "$keep" ]] && cp "$work/shot.png" "$keep"

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
rgb() { convert "$1" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:; }
black() { [[ "$1" == "black" || "$1" == "srgb(0,0,0)" ]]; }
# letterboxed <name> <width> <height>: captures the window as <name> and
# succeeds once it is that size and shows the 800 x 480 capture scaled to fit
# and centred, with black bars beside or above and below it.
letterboxed() {
    local name=$1 width=$2 height=$3
    capture "$name"
    local size
    size=$(identify -format '%w %h' "$work/$name.png")
    why="$name: capture is $size, not $width $height"
    [[ "$size" == "$width $height" ]] || return 1
    local scale canvasWidth canvasHeight left top
    scale=$(awk -v w="$width" -v h="$height" 'BEGIN { s = w / 800; if (h / 480 < s) s = h / 480; print s }')
    canvasWidth=$(awk -v s="$scale" 'BEGIN { print int(800 * s + 0.5) }')
    canvasHeight=$(awk -v s="$scale" 'BEGIN { print int(480 * s + 0.5) }')
    left=$(((width - canvasWidth) / 2))
    top=$(((height - canvasHeight) / 2))
    if ((left > 0)); then
        why="$name: no black bar left and right of the canvas"
        black "$(pixel "$work/$name.png" $((left / 2)) $((height / 2)))" || return 1
        black "$(pixel "$work/$name.png" $((width - left / 2)) $((height / 2)))" || return 1
    fi
    if ((top > 0)); then
        why="$name: no black bar above and below the canvas"
        black "$(pixel "$work/$name.png" $((width / 2)) $((top / 2)))" || return 1
        black "$(pixel "$work/$name.png" $((width / 2)) $((height - top / 2)))" || return 1
    fi
    # The canvas brought back to 800 x 480 is the picture first captured,
    # give or take the filtering of a scaled canvas.
    convert "$work/$name.png" -crop "${canvasWidth}x${canvasHeight}+$left+$top" +repage \
        -resize '800x480!' "$work/$name-canvas.png"
    local difference
    difference=$(compare -metric RMSE "$work/$name-canvas.png" "$work/shot.png" null: 2>&1 |
        sed 's/.*(\(.*\))/\1/') || true
    why="$name: the canvas changed or lost its shape (difference $difference)"
    awk -v d="$difference" -v s="$scale" 'BEGIN { exit !(d < (s == 1 ? 0.01 : 0.06)) }'
}

# A wider window shows the same canvas, centred between black bars.
xdotool windowsize "$window" 1000 480
eventually letterboxed wide 1000 480

# F11 fills the screen with the canvas, scaled to keep its shape, and F11
# again gives the window back as it was.
read -r screenWidth screenHeight < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
xdotool windowfocus --sync "$window" key --window "$window" F11
eventually letterboxed fullscreen "$screenWidth" "$screenHeight"
xdotool key --window "$window" F11
eventually letterboxed windowed 1000 480

stop TERM
grep -q "failed" "$work/stderr" && fail "start-up reported a failure"
[[ ! -s "$work/stdout" ]] || fail "the game wrote on standard output"
[[ -s "$work/sound.wav" ]] || fail "no sound device: the wave writer got nothing"

# Ctrl-C in the terminal ends the game just as cleanly.
"$game" >"$work/stdout" 2>"$work/stderr" &
pid=$!
window_named '^Brackenfold$' >/dev/null || fail "no window on the second start"
stop INT

# Icons: one too large for the X server to take in one request is made as
# small as the desktop shows icons, and one that cannot be read gives its one
# line; the game starts either way.
mkdir "$work/icons"
ln -s "$data"/* "$work/icons/"
rm "$work/icons/icon48.png" "$work/icons/icon256.png"
echo "not a picture" >"$work/icons/icon48.png"
convert -size 2048x2048 gradient:red-blue "PNG32:$work/icons/icon256.png"
start_game "$work" "$game" --data "$work/icons"
# The icons are set once the window shows.
window_icons() {
    icons=$(xprop -len 4000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
    why="the window has no icons"
    [[ -n "$icons" ]]
}
eventually window_icons
[[ "$icons" == "Icon (128 x 128) Icon (256 x 256) " ]] || fail "the window's icons are: '$icons'"
stop TERM
[[ "$(cat "$work/stderr")" == "Cannot load picture \"$work/icons/icon48.png\": not a PNG or JPEG picture" ]] ||
    fail "unexpected output about the icons"

# Translucent drawing over known colours: every channel within 3 of the
# value blending gives. A check that does not hold leaves its reason in $why.
near_rgb() {
    local shot=$1 x=$2 y=$3 what=$5
    read -r -a want <<<"$4"
    read -r -a got <<<"$(rgb "$shot" "$x" "$y")"
    for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        if ((d < -3 || d > 3)); then
            why="$what at $x,$y is ${got[*]}, not ${want[*]} ($probe)"
            return 1
        fi
    done
}
blended() {
    capture blend
    local shot=$work/blend.png
    near_rgb "$shot" 70 90 "255 0 0" "a fully transparent pixel leaves the background" &&
        near_rgb "$shot" 110 90 "0 0 255" "an opaque pixel of a translucent picture" &&
        near_rgb "$shot" 240 90 "127 0 128" "half-transparent blue over red" &&
        near_rgb "$shot" 390 90 "127 128 0" "an opaque picture at alpha 0.5" &&
        near_rgb "$shot" 540 90 "0 255 0" "an opaque picture at alpha 1" &&
        near_rgb "$shot" 90 240 "200 150 100" "additive colour over grey" &&
        near_rgb "$shot" 220 240 "100 100 100" "a transparent pixel drawn additively" &&
        near_rgb "$shot" 260 240 "100 100 255" "an additive picture over grey"
}
# Scaled by 1.5 the finished canvas is filtered, so the left edge of the
# green picture mixes with the red background left of it; never with the
# blue of the picture packed next to it in the page, which a canvas drawn
# at its own size does not sample.
# Before the window grows, that point lies on the red background.
scaled_edge() {
    capture scaled
    read -r -a got <<<"$(rgb "$work/scaled.png" 750 135)"
    why="the edge of a picture in a page, scaled, is ${got[*]}: not green without blue ($probe)"
    ((got[1] > 150 && got[2] <= 3))
}
# At 1280 x 1024 (scale 1.6, no whole multiple) the field of grey tiles
# (canvas 560,300 to 752,396: screen 896,608 to 1203,761) shows no line
# along the edges between its tiles: every pixel inside it is the grey.
seamless() {
    capture seams
    local range
    range=$(convert "$work/seams.png" -crop 300x146+900+612 +repage -format \
        '%[fx:round(255*minima.r)] %[fx:round(255*maxima.r)] %[fx:round(255*minima.g)] %[fx:round(255*maxima.g)] %[fx:round(255*minima.b)] %[fx:round(255*maxima.b)]' info:)
    why="the tile field scaled by 1.6 ranges over $range (min max per channel), not 128 ($probe)"
    awk -v r="$range" 'BEGIN { n = split(r, v, " "); for (i = 1; i <= n; ++i) if (v[i] < 125 || v[i] > 131) exit 1 }'
}
# At twice the canvas (1600 x 960 at the screen's top-left corner, of which
# the 1280 x 1024 screen shows 1280 x 960) every canvas pixel is a block of
# 2 x 2 pixels of one colour: the picture made of each block's first pixel,
# doubled, is the picture.
whole_blocks() {
    import -window root -crop 1280x960+0+0 +repage "$work/double.png"
    read -r -a got <<<"$(rgb "$work/double.png" 20 20)"
    why="at twice the canvas the background is ${got[*]}, not red ($probe)"
    ((got[0] > 250 && got[1] < 5 && got[2] < 5)) || return 1
    convert "$work/double.png" -sample 50% -sample 200% "$work/blocks.png"
    local differ
    differ=$(compare -metric AE "$work/double.png" "$work/blocks.png" null: 2>&1 | cut -d' ' -f1 || true)
    why="at twice the canvas $differ pixels differ from the rest of their 2 x 2 block ($probe)"
    [[ "$differ" == 0 ]]
}
convert -size 48x48 xc:'rgb(128,128,128)' xc:white +append "PNG24:$work/tiles.png"
convert -size 40x40 xc:none -fill blue -draw 'rectangle 20,0 39,39' "PNG32:$work/half.png"
convert -size 40x40 xc:lime "PNG24:$work/solid.png"
for probe in "${probes[@]}"; do
    "$probe" "$work" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(window_named '^Blend probe$') || fail "no probe window from $probe"
    eventually blended
    xdotool windowsize "$window" 1200 720
    eventually scaled_edge
    xdotool windowsize "$window" 1280 1024
    eventually seamless
    xdotool windowmove "$window" 0 0 windowsize "$window" 1600 960
    eventually whole_blocks
    stop TERM
    grep -q "GL error" "$work/stderr" && fail "the probe reported GL errors"
done
echo "window ok: $geometry, spread $spread, fullscreen ${screenWidth}x$screenHeight and back," \
    "icons $icons; blending ok in ${#probes[@]} builds"
