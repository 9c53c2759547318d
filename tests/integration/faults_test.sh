#!/usr/bin/env bash
# Each processor fault ends the program with one runtime-error line on
# standard error, nothing on standard output, and exit status -1 (255); with
# a failure record set, the record is saved first and the line says where.
set -uo pipefail

probe=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0
while read -r fault text; do
    err=$("$probe" "$fault" 2>&1 >"$out")
    status=$?
    if [[ $status -ne 255 || "$err" != "Runtime error: $text" || -s "$out" ]]; then
        echo "FAIL: $fault: status $status, standard error '$err', standard output '$(cat "$out")'"
        failures=$((failures + 1))
    fi
    record=$(mktemp -u)
    err=$("$probe" "$fault" "$record" 2>&1 >"$out")
    status=$?
    if [[ $status -ne 255 || "$err" != "Runtime error: $text; the probe's record is in $record" ||
          "$(cat "$record" 2>/dev/null)" != $'the probe so far\n7 end' ]]; then
        echo "FAIL: $fault with a record: status $status, standard error '$err'"
        failures=$((failures + 1))
    fi
    rm -f "$record"
done <<'CASES'
segv Memory access violation
ill Illegal instruction
fpe Integer divide by zero
stack Stack overflow
CASES
exit $((failures > 0))
