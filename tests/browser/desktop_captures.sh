#!/usr/bin/env bash
# The desktop build's pictures that the browser's must match: its menu
# (menu.png) and its city probe's first view (city.png), each captured once
# the window shows the same picture twice in a row. Run under with-xvfb.sh.
# Usage: desktop_captures.sh <native build directory> <data directory> <output directory>
set -euo pipefail
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
out=$(cd "$3" && pwd)
integration=$(cd "$(dirname "${BASH_SOURCE[0]}")/../integration" && pwd)
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
ln -s "$data" "$work/data"

# capture <name> <program...>: runs the program in $work until its window
# holds still, then keeps that picture as <name>.png in the output directory.
capture() {
    local name=$1
    shift
    (cd "$work" && exec "$integration/with-wave-sound.sh" "$work/sound.wav" "$@") \
        >"$work/$name.log" 2>&1 &
    pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) || {
        cat "$work/$name.log"
        echo "FAIL: $name: no window"
        exit 1
    }
    local deadline=$((SECONDS + 60))
    import -window "$window" "$work/previous.png"
    while ((SECONDS < deadline)); do
        sleep 0.5
        import -window "$window" "$work/current.png"
        # Held still, and no longer the loading picture (or a blank frame).
        if [[ $(compare -metric AE "$work/previous.png" "$work/current.png" null: 2>&1) == 0 &&
              $(convert "$work/current.png" -format '%[fx:standard_deviation > 0.05]' info:) == 1 &&
              $(compare -metric AE -fuzz 10% "$work/current.png" "$data/loading.jpg" null: 2>&1 |
                cut -d' ' -f1) -gt 100000 ]]; then
            cp "$work/current.png" "$out/$name.png"
            kill -TERM "$pid"
            wait "$pid" || true
            pid=
            return
        fi
        mv "$work/current.png" "$work/previous.png"
    done
    echo "FAIL: $name: the window never held still"
    exit 1
}

capture menu "$build/brackenfold" --seed 7
capture city "$build/tests/integration/city_probe"
