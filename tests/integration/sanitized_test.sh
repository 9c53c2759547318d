#!/usr/bin/env bash
# The real program, built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, runs in a window under Xvfb and is closed with SIGTERM:
# once with the shipped data and once with hostile pictures in place of the
# two it loads first. Each run must end with status 0 and no sanitizer report;
# the hostile pictures give one line each. Only the GL driver's own leaks are
# suppressed (lsan.supp).
# Usage: sanitized_test.sh <game executable> <data folder> <picture corpus folder>
set -uo pipefail

game=$1
data=$2
corpus=$3
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
# The GL library unloads Mesa's driver when the window closes, and a leak in an
# unloaded library can be neither named nor suppressed; loaded from the start,
# the driver stays to the end.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)

# reported <text>: the game's standard error holds exactly that.
reported() { [[ "$(cat "$work/err")" == "$1" ]]; }
# menu_drawn <expected standard error>: the game has said what it should and
# shows its menu, drawn and at rest, as a player would see it.
menu_drawn() {
    why="the game said: $(cat "$work/err")"
    reported "$1" || return 1
    if [[ -z "$1" ]]; then
        shows_menu "$data"
    else
        settled menu 800x480+0+0
    fi
}

failures=0
# run <name> <expected standard error> [game arguments...]
run() {
    local name=$1 expected=$2 status=0
    shift 2
    "$here/with-wave-sound.sh" "$work/$name.wav" env LD_PRELOAD="$driver" "$game" --seed 7 "$@" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    if ! window=$(window_named '^Brackenfold$'); then
        echo "FAIL: $name: no window"
        failures=$((failures + 1))
    elif ! wait_until "$patience" menu_drawn "$expected"; then
        echo "FAIL: $name: no menu ($why)"
        failures=$((failures + 1))
    fi
    kill -TERM "$pid"
    wait "$pid" || status=$?
    pid=
    if [[ $status -ne 0 ]] || ! reported "$expected"; then
        echo "FAIL: $name: exit status $status"
        echo "--- stderr"
        cat "$work/err"
        failures=$((failures + 1))
    fi
}

cd "$work"
mkdir "$work/hostile"
run shipped ""
ln -s "$(cd "$data" && pwd)"/* "$work/hostile/"
ln -sf "$corpus/jpeg-huffman-out-of-bounds.jpg" "$work/hostile/loading.jpg"
ln -sf "$corpus/png-16384x16384-1MB.png" "$work/hostile/bg.png"
run hostile 'Cannot load picture "loading.jpg": Bogus Huffman table definition
Cannot load picture "bg.png": 16384 x 16384 pixels is larger than 4096 x 4096' --data "$work/hostile"
exit $((failures > 0))
