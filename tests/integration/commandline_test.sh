#!/usr/bin/env bash
# The command line: help, version, usage errors, the start-up failure when
# there is no display to open a window on, the replays kept in tests/replays
# played headless to their recorded end, and every replay the game must
# refuse: one line that says why, a failing status, the saved state untouched.
# Usage: commandline_test.sh <game executable> <replays folder>
set -uo pipefail

game=$1
replays=$2
failures=0
check() {
    local description=$1 expected_status=$2 expected_text=$3 stream=$4
    shift 4
    local out err status
    out=$(mktemp) err=$(mktemp)
    "$game" "$@" >"$out" 2>"$err"
    status=$?
    local text
    text=$(cat "$([[ $stream == stdout ]] && echo "$out" || echo "$err")")
    if [[ $status -ne $expected_status ]] || ! grep -qF -- "$expected_text" <<<"$text"; then
        echo "FAIL: $description: status $status, $stream: $text"
        failures=$((failures + 1))
    fi
    if [[ $expected_status -eq 2 && $(wc -l <"$err") -ne 1 ]]; then
        echo "FAIL: $description: usage error is not one line"
        failures=$((failures + 1))
    fi
    rm -f "$out" "$err"
}

check "help" 0 "Usage: brackenfold" stdout --help
check "version" 0 "Brackenfold " stdout --version
check "unknown argument" 2 "unknown argument '--fast'" stderr --fast
check "seed without number" 2 "--seed needs a number" stderr --seed
check "seed not a number" 2 "not 'abc'" stderr --seed abc
check "seed too large" 2 "not '4294967296'" stderr --seed 4294967296
DISPLAY= WAYLAND_DISPLAY= check "no display" 255 "glfwInit failed" stdout
check "headless without a replay" 2 "--headless only plays a replay" stderr --headless
check "replay with a seed" 2 "--seed cannot be given with --replay" stderr --replay x --seed 1
check "replay with a record" 2 "--record cannot be given with --replay" stderr --record y --replay x
check "replay without a file" 2 "--replay needs a file name" stderr --replay
check "record without a file" 2 "--record needs a file name" stderr --record=
check "help names replays" 0 "--replay FILE" stdout --help

# The kept replays, played as CI plays them: one line, the recorded end.
for replay in "$replays"/*.replay; do
    expected=$(sed -n 's/^[0-9]* end //p' "$replay")
    out=$("$game" --replay "$replay" --headless 2>/dev/null)
    status=$?
    if [[ $status -ne 0 || "$out" != "$expected" ]]; then
        echo "FAIL: $replay headless: status $status, '$out', recorded '$expected'"
        failures=$((failures + 1))
    fi
done

# Damaged, foreign and missing replays, in the window's way and headless,
# from a folder whose saved state and last game must stay as they are.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
good="$replays/victory.replay"
printf 'highscore$$12345||mutedBgMusic$$0||mutedFx$$0' >"$scratch/brackenfold.state"
printf 'the last game\n' >"$scratch/last-game.replay"
touch -d '2020-01-01' "$scratch/brackenfold.state" "$scratch/last-game.replay"
: >"$scratch/empty.replay"
head -c $(($(wc -c <"$good") / 2)) "$good" >"$scratch/cut.replay"
head -n 7 "$good" >"$scratch/no-end.replay"
sed '6s/ press / jump /' "$good" >"$scratch/garbled.replay"
sed 's/^program .*/program 0.0.1/' "$good" >"$scratch/old.replay"
sed 's/^fingerprint .*/fingerprint 0123456789abcdef/' "$good" >"$scratch/other-map.replay"
refused() {
    local file=$1 reason=$2 mode
    for mode in window headless; do
        local args=(--replay "$file")
        [[ $mode == headless ]] && args+=(--headless)
        local out err status
        out=$(cd "$scratch" && DISPLAY= WAYLAND_DISPLAY= "$game" "${args[@]}" 2>"$scratch/err")
        status=$?
        err=$(cat "$scratch/err")
        if [[ $status -eq 0 || -n "$out" || $(wc -l <"$scratch/err") -ne 1 ||
              "$err" != "brackenfold: cannot replay $file: $reason"* ]]; then
            echo "FAIL: $file ($mode): status $status, stdout '$out', stderr '$err'"
            failures=$((failures + 1))
        fi
    done
}
refused "$scratch/missing.replay" "it cannot be read (no such file or directory)"
refused "$scratch/empty.replay" "the file is empty"
refused "$scratch/cut.replay" "line "
refused "$scratch/no-end.replay" "cut short: the file ends before its end line"
refused "$scratch/garbled.replay" "line 6: 'jump' is not an event"
refused "$scratch/old.replay" "it was recorded by Brackenfold 0.0.1, and this is "
refused "$scratch/other-map.replay" "it was recorded with another city map or other game data"
if [[ $(cat "$scratch/brackenfold.state") != 'highscore$$12345||mutedBgMusic$$0||mutedFx$$0' ||
      $(cat "$scratch/last-game.replay") != 'the last game' ||
      -n $(find "$scratch" -name 'brackenfold.state' -newermt '2020-01-02') ||
      -n $(find "$scratch" -name 'last-game.replay' -newermt '2020-01-02') ]]; then
    echo "FAIL: a refused replay touched the saved state or the last game"
    failures=$((failures + 1))
fi
exit $((failures > 0))
