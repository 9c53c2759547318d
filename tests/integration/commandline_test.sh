#!/usr/bin/env bash
# The command line: help and version on standard output, usage errors and
# start-up failures (no data, no display) on standard error, each with its
# exit status and nothing on the other stream.
set -uo pipefail

game=$1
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
for word in "--data DIR" "Controls:" "Space" "accuse" "villain" "~/.local/state/brackenfold/"; do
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
check "data folder missing" 255 stderr "No game data found; looked in $scratch/none" \
    --data "$scratch/none"
DISPLAY= WAYLAND_DISPLAY= check "no display" 255 stderr "glfwInit failed: no display found"
DISPLAY= WAYLAND_DISPLAY= check "no display, data named" 255 stderr "no display found" \
    --data="$scratch"
exit $((failures > 0))
