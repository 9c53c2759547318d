#!/usr/bin/env bash
# The command line: help, version, usage errors, and the start-up failure
# when there is no display to open a window on.
set -uo pipefail

game=$1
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
exit $((failures > 0))
