#!/usr/bin/env bash
# The real program, built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, runs in a window under Xvfb and is closed with SIGTERM:
# once with the shipped data, and once for each hostile picture of the fuzz
# corpus (those that once cost gigabytes or wrote out of bounds) in place of
# the menu's background. Each run must end with status 0 and no sanitizer
# report, and SIGTERM ends it promptly; a hostile picture gives its one line
# and the program's peak memory stays under 300 MiB (the shipped data's peak is
# shown beside them). Only the GL driver's own
# leaks are suppressed (lsan.supp).
# Usage: sanitized_test.sh <game executable> <data folder> <picture corpus folder>
set -uo pipefail

game=$1
data=$2
corpus=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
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

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to `seconds` for a command to succeed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The red, green and blue of a pixel of a picture.
pixel() {
    convert "$1" -format '%[fx:round(255*p{10,10}.r)] %[fx:round(255*p{10,10}.g)] %[fx:round(255*p{10,10}.b)]' \
        info: 2>/dev/null
}
background=$(pixel "$data/bg.png")
window=
menu_shown() {
    import -window "$window" "$work/shot.png" 2>/dev/null && [[ $(pixel "$work/shot.png") == "$background" ]]
}

# run <name> <working directory> <expected standard error>
run() {
    local name=$1 dir=$2 expected=$3 status=0 peak started stopped
    cd "$dir"
    "$here/with-wave-sound.sh" "$work/$name.wav" env LD_PRELOAD="$driver" "$game" --seed 7 \
        >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1)
    [[ -n "$window" ]] || fail "$name: no window"
    # The menu's background is loaded when the menu is built: the shipped one
    # shows, a hostile one's line says it was tried.
    if [[ -z "$expected" ]] && ! wait_for 60 menu_shown; then
        fail "$name: the menu did not show"
    elif [[ -n "$expected" ]] && ! wait_for 60 grep -q . "$work/err"; then
        fail "$name: nothing said about the picture"
    fi
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    started=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || status=$?
    stopped=$(date +%s%N)
    pid=
    echo "$name: peak ${peak} KiB, ended $(((stopped - started) / 1000000)) ms after SIGTERM"
    if [[ -n "$expected" ]] && ((peak > peak_limit_kib)); then
        fail "$name: peak memory ${peak} KiB is over $peak_limit_kib KiB"
    fi
    if (((stopped - started) / 1000000 > stop_deadline_ms)); then
        fail "$name: SIGTERM took more than $stop_deadline_ms ms"
    fi
    if [[ $status -ne 0 || "$(cat "$work/err")" != "$expected" ]]; then
        fail "$name: exit status $status"
        echo "--- stderr"
        cat "$work/err"
    fi
}

mkdir "$work/shipped"
run shipped "$work/shipped" ""
while read -r picture reason; do
    mkdir -p "$work/$picture/data"
    ln -s "$(cd "$data" && pwd)"/* "$work/$picture/data/"
    ln -sf "$corpus/$picture" "$work/$picture/data/bg.png"
    run "$picture" "$work/$picture" "Cannot load picture \"bg.png\": $reason"
done <<'PICTURES'
png-75-bytes-text-chunk-claims-2GB.png truncated file
png-16384x16384-1MB.png 16384 x 16384 pixels is larger than 4096 x 4096
jpeg-claims-16384x16384.jpg 16384 x 16384 pixels is larger than 4096 x 4096
jpeg-huffman-out-of-bounds.jpg Bogus Huffman table definition
PICTURES
exit $((failures > 0))
