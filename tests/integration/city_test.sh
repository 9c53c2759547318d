#!/usr/bin/env bash
# Shows the city in a real window, captures it, scrolls it with the keys and
# captures it again; each capture must match, pixel for pixel, the part of
# the map that Tiled's own renderer draws at the camera's position.
# Usage: city_test.sh <city_probe> <data directory> [where to keep the capture]
set -euo pipefail

probe=$1
data=$2
keep=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work tmxrasterizer --no-smoothing \
    "$data/crimecity.tmx" "$work/map.png" 2>/dev/null || fail "tmxrasterizer failed"
read -r mapWidth mapHeight < <(identify -format '%w %h\n' "$work/map.png")

ln -s "$data" "$work/data"
cd "$work"
"$probe" >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) ||
    fail "no window"

# The view is 800 x 430 at the top of the window, centred on the map's centre
# (the world origin) at first; the crop offset is the view's top-left corner
# in map pixels.
capture() {
    import -window "$window" "$work/$1.png"
}
matches() {
    local name=$1 left=$2 top=$3
    convert "$work/$name.png" -crop 800x430+0+0 +repage "$work/$name-view.png"
    convert "$work/map.png" -crop "800x430+$left+$top" +repage -background black -flatten \
        "$work/$name-map.png"
    local differ
    differ=$(compare -metric AE "$work/$name-view.png" "$work/$name-map.png" null: 2>&1) || true
    [[ "$differ" == "0" ]] || fail "$name: $differ pixels differ from the map at $left,$top"
}

sleep 3
kill -0 "$pid" 2>/dev/null || fail "the probe ended by itself"
capture start
matches start $((mapWidth / 2 - 400)) $((mapHeight / 2 - 215))
[[ -n "$keep" ]] && cp "$work/start.png" "$keep"

# Scroll right and down, far enough to reach the map's corner and stop there.
xdotool keydown --window "$window" d
sleep 3
xdotool keyup --window "$window" d
xdotool keydown --window "$window" Down
sleep 2
xdotool keyup --window "$window" Down
sleep 0.5
capture corner
matches corner $((mapWidth - 800)) $((mapHeight - 430))

# And a little way back, to a view that is not against any limit.
xdotool keydown --window "$window" a
sleep 0.4
xdotool keyup --window "$window" a
sleep 0.5
capture back
kill -TERM "$pid"
wait "$pid" || fail "exit status $? after SIGTERM"
pid=
read -r _ viewX viewY < <(grep '^view ' "$work/stdout") || fail "the probe did not say where it looked"
left=$((mapWidth / 2 + viewX - 400))
top=$((mapHeight / 2 + viewY - 215))
[[ $left -lt $((mapWidth - 800)) ]] || fail "A did not scroll back (view at $viewX)"
matches back "$left" "$top"
echo "city ok: ${mapWidth}x${mapHeight} map, view back at $viewX,$viewY"
