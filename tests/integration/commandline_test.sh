#!/usr/bin/env bash
# The command line: help and version on standard output, usage errors and
# start-up failures (no data, no display) on standard error, each with its
# exit status and nothing on the other stream. The replays kept in
# tests/replays play headless to their recorded end, and every replay the game
# must refuse gives one line that says why and a failing status, and leaves
# the saved state and the last game as they were.
# Usage: commandline_test.sh <game executable> <replays folder>
set -uo pipefail

game=$1
replays=$2
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# check <description> <status> <stream with the text> <text> [arguments...]
check() {
    local description=$1 expected_status=$2 stream=$3 expected_text=$4
    shift 4
    local status other
    "$game" "$@" >"$scratch/stdout" 2>"$scratch/stderr"
    status=$?
    other=$([[ $stream == stdout ]] && echo stderr || echo stdout)
    if [[ $status -ne $expected_status ]] || ! grep -qF -- "$expected_text" "$scratch/$stream" ||
        [[ -s "$scratch/$other" ]]; then
        echo "FAIL: $description: status $status"
        echo "--- stdout"; cat "$scratch/stdout"
        echo "--- stderr"; cat "$scratch/stderr"
        failures=$((failures + 1))
    fi
    if [[ $stream == stderr && $(wc -l <"$scratch/stderr") -ne 1 ]]; then
        echo "FAIL: $description: the error is not one line"
        failures=$((failures + 1))
    fi
}

check "help" 0 stdout "Usage: brackenfold" --help
check "short help" 0 stdout "Usage: brackenfold" -h
for word in "--data DIR" "--map FILE" "--crowd N" "Controls:" "Space" "accuse" "villain" \
    "~/.local/state/brackenfold/" "--record FILE" "--replay FILE" "--headless" "last-game.replay"; do
    check "help tells '$word'" 0 stdout "$word" --help
done
check "version" 0 stdout "Brackenfold " --version
check "short version" 0 stdout "Brackenfold " -v
check "unknown argument" 2 stderr "unknown argument '--fast'" --fast
check "seed without number" 2 stderr "--seed needs a number" --seed
check "seed not a number" 2 stderr "not 'abc'" --seed abc
check "seed too large" 2 stderr "not '4294967296'" --seed 4294967296
check "data without folder" 2 stderr "--data needs a folder" --data
check "data with an empty folder name" 2 stderr "--data needs a folder" --data=
for crowd in 0 5001 -3 12x; do
    check "crowd $crowd" 2 stderr "--crowd takes a whole number from 1 to 5000, not '$crowd'" \
        --crowd "$crowd"
done
check "crowd without number" 2 stderr "--crowd needs a number" --crowd
check "map without file" 2 stderr "--map needs a file" --map
check "map missing" 255 stderr "brackenfold: cannot read the map $scratch/none.tmx: no such file" \
    --map "$scratch/none.tmx"
# Files far beyond what the game reads are refused before any of them is read.
truncate -s 30G "$scratch/huge.tmx"
check "map of 30 GB" 255 stderr \
    "brackenfold: cannot read the map $scratch/huge.tmx: larger than 16777216 bytes" \
    --map "$scratch/huge.tmx"
check "map named with escape codes" 255 stderr \
    "brackenfold: cannot read the map $scratch/\\x1B[2Jnone.tmx: no such file" \
    --map "$scratch/"$'\e'"[2Jnone.tmx"
# A crowd the map has no room for is refused at the start, before any window.
cat >"$scratch/small.tmx" <<'MAP'
<map width="3" height="1" tilewidth="48" tileheight="48"><tileset firstgid="1" name="t"
 tilewidth="48" tileheight="48"><image source="tiles.png"/></tileset>
<layer name="Colisiones" width="3" height="1"><data encoding="csv">0,0,0</data></layer>
<layer name="Objetos" width="3" height="1"><data encoding="csv">0,0,0</data></layer></map>
MAP
DISPLAY= WAYLAND_DISPLAY= check "crowd beyond the free cells" 255 stderr \
    "brackenfold: $scratch/small.tmx: the map cannot be played: layer \"Colisiones\" leaves 3 free cells that people can walk between, fewer than the crowd of 5;" \
    --map "$scratch/small.tmx" --crowd 5
# A recording goes where a file can be, known at the start.
mkfifo "$scratch/pipe"
for place in "$scratch/pipe:a named pipe, not a file" "/dev/null:a device, not a file" \
    "$scratch:is a directory" \
    "$scratch/none/game.replay:its folder \"$scratch/none\" does not exist"; do
    check "record to ${place%%:*}" 255 stderr \
        "brackenfold: cannot record to ${place%%:*}: ${place#*:}" --record "${place%%:*}"
done
check "data folder missing" 255 stderr "No game data found; looked in $scratch/none" \
    --data "$scratch/none"
DISPLAY= WAYLAND_DISPLAY= check "no display" 255 stderr "glfwInit failed: no display found"
DISPLAY= WAYLAND_DISPLAY= check "no display, data named" 255 stderr "no display found" \
    --data="$scratch"
check "headless without a replay" 2 stderr "--headless only plays a replay" --headless
check "replay with a seed" 2 stderr "--seed cannot be given with --replay" --replay x --seed 1
check "replay with a record" 2 stderr "--record cannot be given with --replay" --record y --replay x
check "replay without a file" 2 stderr "--replay needs a file name" --replay
check "record without a file" 2 stderr "--record needs a file name" --record=

# The kept replays, played as CI plays them: one line, the recorded end.
for replay in "$replays"/*.replay; do
    check "$(basename "$replay") headless" 0 stdout "$(sed -n 's/^[0-9]* end //p' "$replay")" \
        --replay "$replay" --headless
    [[ $(wc -l <"$scratch/stdout") -eq 1 ]] || {
        echo "FAIL: $replay headless: not one line"
        failures=$((failures + 1))
    }
done

# Damaged, foreign and missing replays, in the window's way and headless,
# with a saved state and a last game that must stay as they are.
state="$scratch/state/brackenfold"
mkdir -p "$state"
printf 'highscore$$12345||mutedBgMusic$$0||mutedFx$$0' >"$state/brackenfold.state"
printf 'the last game\n' >"$state/last-game.replay"
touch -d '2020-01-01' "$state/brackenfold.state" "$state/last-game.replay"
good="$replays/victory.replay"
: >"$scratch/empty.replay"
head -c $(($(wc -c <"$good") / 2)) "$good" >"$scratch/cut.replay"
head -n 7 "$good" >"$scratch/no-end.replay"
# The first key or button event, whatever the kept game's first move is.
garbled_line=$(grep -n -m 1 ' press ' "$good" | cut -d: -f1)
sed "${garbled_line}s/ press / jump /" "$good" >"$scratch/garbled.replay"
sed 's/^program .*/program 0.0.1/' "$good" >"$scratch/old.replay"
# A C1 control and a byte that is no UTF-8 in what the line quotes.
sed "${garbled_line}s/ press / "$'\xC2\x9B'"31m"$'\xFF'" /" "$good" >"$scratch/c1.replay"
sed 's/^fingerprint .*/fingerprint 0123456789abcdef/' "$good" >"$scratch/other-map.replay"
refused() {
    local file=$1 reason=$2
    XDG_STATE_HOME="$scratch/state" check "$(basename "$file") refused" 1 stderr \
        "brackenfold: cannot replay $file: $reason" --replay "$file"
    XDG_STATE_HOME="$scratch/state" check "$(basename "$file") refused headless" 1 stderr \
        "brackenfold: cannot replay $file: $reason" --replay "$file" --headless
}
refused "$scratch/missing.replay" "it cannot be read (no such file or directory)"
truncate -s 30G "$scratch/huge.replay"
refused "$scratch/huge.replay" "it cannot be read (larger than 16777216 bytes)"
refused "$scratch/empty.replay" "the file is empty"
refused "$scratch/cut.replay" "line "
refused "$scratch/no-end.replay" "cut short: the file ends before its end line"
refused "$scratch/garbled.replay" "line $garbled_line: 'jump' is not an event"
refused "$scratch/c1.replay" "line $garbled_line: '\\u009B31m\\xFF' is not an event"
refused "$scratch/old.replay" "it was recorded by Brackenfold 0.0.1, and this is "
refused "$scratch/other-map.replay" "it was recorded with another city map or other game data"
if [[ $(cat "$state/brackenfold.state") != 'highscore$$12345||mutedBgMusic$$0||mutedFx$$0' ||
      $(cat "$state/last-game.replay") != 'the last game' ||
      -n $(find "$state" -type f -newermt '2020-01-02') || $(ls "$state" | wc -l) -ne 2 ]]; then
    echo "FAIL: a refused replay touched the saved state or the last game"
    failures=$((failures + 1))
fi
exit $((failures > 0))
