#!/usr/bin/env bash
# Each processor fault ends the program with one runtime-error line on
# standard output and exit status -1 (255); with a failure record set, the
# record is saved first and the line says where.
set -uo pipefail

probe=$1
failures=0
while read -r fault text; do
    out=$("$probe" "$fault" 2>/dev/null)
    status=$?
    if [[ $status -ne 255 || "$out" != "Runtime error: $text" ]]; then
        echo "FAIL: $fault: status $status, output '$out'"
        failures=$((failures + 1))
    fi
    record=$(mktemp -u)
    out=$("$probe" "$fault" "$record" 2>/dev/null)
    status=$?
    if [[ $status -ne 255 || "$out" != "Runtime error: $text; the probe's record is in $record" ||
          "$(cat "$record" 2>/dev/null)" != $'the probe so far\n7 end' ]]; then
        echo "FAIL: $fault with a record: status $status, output '$out'"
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
