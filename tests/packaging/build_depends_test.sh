#!/usr/bin/env bash
# debian/control's Build-Depends are the packages scripts/deps.sh installs to
# build the game (its build list), besides debhelper: one list kept in two places.
# Usage: build_depends_test.sh <source root>
set -euo pipefail
root=$1
# The field's lines, without comments, version constraints and commas.
declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$root/debian/control" | grep -v '^#' |
    sed -e 's/^Build-Depends://' -e '/^[A-Z][A-Za-z-]*:/d' -e 's/([^)]*)//g' | tr ', ' '\n\n' |
    grep -v -e '^$' -e '^debhelper-compat$' | sort)
listed=$("$root/scripts/deps.sh" --list build | sort)
if [[ "$declared" != "$listed" ]]; then
    echo "FAIL: debian/control's Build-Depends and deps.sh's build list differ (< control, > deps.sh):"
    diff <(echo "$declared") <(echo "$listed") || true
    exit 1
fi
echo "Build-Depends agree: $(echo $listed)"
