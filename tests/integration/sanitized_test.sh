#!/usr/bin/env bash
# The real program, built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, runs in a window under Xvfb and is closed with SIGTERM:
# once with the shipped data, and once for each hostile picture of the fuzz
# corpus (those that once cost gigabytes or wrote out of bounds) in place of
# the menu's background, or of the loading picture shown before it. Each run
# must end with status 0 and no sanitizer report, and SIGTERM ends it
# promptly; a hostile picture gives its one line and the program's peak memory
# stays under 300 MiB (the shipped data's peak is shown beside them). Only the
# GL driver's own leaks are suppressed (lsan.supp).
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

# Generous for a sanitized build on a busy machine; a decoder that holds the
# loop for seconds still shows.
peak_limit_kib=$((300 * 1024))
stop_deadline_ms=3000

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
problem() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# run <name> <expected standard error> [game arguments...]
run() {
    local name=$1 expected=$2 status=0 peak started stopped
    shift 2
    "$here/with-wave-sound.sh" "$work/$name.wav" env LD_PRELOAD="$driver" "$game" --seed 7 "$@" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    if ! window=$(window_named '^Brackenfold$'); then
        problem "$name: no window"
    elif ! wait_until "$patience" menu_drawn "$expected"; then
        problem "$name: no menu ($why)"
    fi
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    started=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || status=$?
    stopped=$(date +%s%N)
    pid=
    echo "$name: peak ${peak} KiB, ended $(((stopped - started) / 1000000)) ms after SIGTERM"
    if [[ -n "$expected" ]] && ((peak > peak_limit_kib)); then
        problem "$name: peak memory ${peak} KiB is over $peak_limit_kib KiB"
    fi
    if (((stopped - started) / 1000000 > stop_deadline_ms)); then
        problem "$name: SIGTERM took more than $stop_deadline_ms ms"
    fi
    if [[ $status -ne 0 ]] || ! reported "$expected"; then
        problem "$name: exit status $status"
        echo "--- stderr"
        cat "$work/err"
    fi
}

cd "$work"
run shipped ""
while read -r picture place reason; do
    mkdir "$work/$place-$picture"
    ln -s "$(cd "$data" && pwd)"/* "$work/$place-$picture/"
    ln -sf "$corpus/$picture" "$work/$place-$picture/$place"
    run "$place-$picture" "Cannot load picture \"$work/$place-$picture/$place\": $reason" \
        --data "$work/$place-$picture"
done <<'PICTURES'
png-75-bytes-text-chunk-claims-2GB.png bg.png truncated file
png-16384x16384-1MB.png bg.png 16384 x 16384 pixels is larger than 4096 x 4096
jpeg-claims-16384x16384.jpg bg.png 16384 x 16384 pixels is larger than 4096 x 4096
jpeg-huffman-out-of-bounds.jpg bg.png Bogus Huffman table definition
jpeg-huffman-out-of-bounds.jpg loading.jpg Bogus Huffman table definition
PICTURES
exit $((failures > 0))
