#!/usr/bin/env bash
# Makes the README's picture of the city: plays the built game in a private
# Xvfb with a fixed seed and no sound card, starts a game from the menu,
# looks over the park, and captures the window when, after the first murder,
# a witness says a clue in a yellow bubble.
# Usage: tools/screenshot.sh [game executable] [picture]
#        (by default build/brackenfold and docs/city.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=$(realpath "${1:-$root/build/brackenfold}")
picture=$(realpath -m "${2:-$root/docs/city.png}")
if [[ "${BRACKENFOLD_PRIVATE_DISPLAY:-}" != 1 ]]; then
    BRACKENFOLD_PRIVATE_DISPLAY=1 exec "$root/tests/integration/with-xvfb.sh" "$0" "$game" "$picture"
fi

work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "screenshot: $*" >&2
    cat "$work/log" >&2
    exit 1
}
# A saved state of its own, so that nobody's settings or score show.
export XDG_STATE_HOME=$work/state ALSOFT_DRIVERS=null
"$game" --seed 7 >"$work/log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) ||
    fail "no window"

# How far the title area of the window is from that of a picture of the
# data, where no button covers it (0: the same).
distance() {
    import -window "$window" "$work/now.png"
    convert "$work/now.png" -crop 400x200+100+40 +repage "$work/seen.png"
    convert "$root/data/$1" -crop 400x200+100+40 +repage "$work/reference.png"
    compare -metric RMSE "$work/seen.png" "$work/reference.png" null: 2>&1 |
        sed 's/.*(\(.*\))/\1/' || true
}
# wait_until <what> <test on the distance to a picture> <picture>
wait_until() {
    local deadline=$((SECONDS + 60))
    until awk -v d="$(distance "$3")" "BEGIN { exit !(d $2) }"; do
        kill -0 "$pid" 2>/dev/null || fail "the game ended"
        ((SECONDS < deadline)) || fail "$1 did not show"
    done
}
wait_until "the menu" "< 0.05" bg.png
# Play, pressed as long as a hand presses it: the game looks at the button once a tick.
xdotool mousemove --window "$window" 700 274 mousedown 1 sleep 0.2 mouseup 1
wait_until "the city" "> 0.2" loading.jpg
wait_until "the city" "> 0.2" bg.png
# Over to the park, 20 pixels a tick: about 480 to the left and 180 down.
xdotool keydown --window "$window" a sleep 0.8 keyup --window "$window" a \
    keydown --window "$window" s sleep 0.3 keyup --window "$window" s
# A clue is the only large patch of bright yellow above the hint bar.
deadline=$((SECONDS + 90))
until import -window "$window" "$work/now.png" &&
    (($(convert "$work/now.png" -crop 800x430+0+0 +repage \
        -fx '(r > 0.9 && g > 0.8 && b < 0.35) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:) > 1500)); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended"
    ((SECONDS < deadline)) || fail "no witness spoke"
done
mkdir -p "$(dirname "$picture")"
convert "$work/now.png" -strip "$picture"
echo "screenshot: $picture"
