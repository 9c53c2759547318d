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
window=$(window_named '^Brackenfold$') || fail "no window"

# matches <name> <left> <top>: succeeds when the view in capture <name>,
# 800 x 430 at the top of the window, is the part of the map whose top-left
# corner lies at (left, top) in map pixels.
matches() {
    local name=$1 left=$2 top=$3
    convert "$work/$name.png" -crop 800x430+0+0 +repage "$work/$name-view.png"
    # The same part of the map for every look while waiting for it.
    [[ -e "$work/$name-map.png" ]] ||
        convert "$work/map.png" -crop "800x430+$left+$top" +repage -background black -flatten \
            "$work/$name-map.png"
    local differ
    differ=$(compare -metric AE "$work/$name-view.png" "$work/$name-map.png" null: 2>&1) || true
    why="$name: $differ pixels differ from the map at $left,$top"
    [[ "$differ" == "0" ]]
}
# shows <name> <left> <top>: captures the window as <name> and matches it.
shows() {
    capture "$1"
    matches "$@"
}
view=800x430+0+0

# The view is centred on the map's centre (the world origin) at first.
eventually shows start $((mapWidth / 2 - 400)) $((mapHeight / 2 - 215))
[[ -n "$keep" ]] && cp "$work/start.png" "$keep"

# Scroll right until the view stops at the map's right edge, then down into
# the corner.
xdotool keydown --window "$window" d
eventually shows edge $((mapWidth - 800)) $((mapHeight / 2 - 215))
xdotool keyup --window "$window" d
xdotool keydown --window "$window" Down
eventually shows corner $((mapWidth - 800)) $((mapHeight - 430))
xdotool keyup --window "$window" Down

# And a little way back, to a view that is not against any limit: once it
# has moved and come to rest, the probe says where it looks.
xdotool keydown --window "$window" a
eventually changes_from corner moved "$view" 0
xdotool keyup --window "$window" a
eventually settled back "$view"
kill -TERM "$pid"
wait "$pid" || fail "exit status $? after SIGTERM"
pid=
read -r _ viewX viewY < <(grep '^view ' "$work/stdout") || fail "the probe did not say where it looked"
left=$((mapWidth / 2 + viewX - 400))
top=$((mapHeight / 2 + viewY - 215))
[[ $left -lt $((mapWidth - 800)) ]] || fail "A did not scroll back (view at $viewX)"
matches back "$left" "$top" || fail "$why"
echo "city ok: ${mapWidth}x${mapHeight} map, view back at $viewX,$viewY"
