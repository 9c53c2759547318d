#!/usr/bin/env bash
# The manual page's OPTIONS are the options --help lists, short and long.
# Usage: manual_page_test.sh <game executable> <manual page>
set -euo pipefail
game=$1
page=$2
# Each option line of --help begins with its names: "  -h, --help  ..." or "  --seed N ...".
help=$("$game" --help | sed -n '/^Options:/,/^$/p' | grep -E '^  -' |
    grep -oE '^  (-[a-z], )?--[a-z-]+' | tr -d ' ' | tr ',' '\n' | sort)
# Each option of the page is a tagged paragraph (.TP) whose tag names it: ".BI \-\-seed " N"".
manual=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | grep -A1 '^\.TP' | grep -v -e '^\.TP' -e '^--' |
    sed 's/\\-/-/g' | grep -oE '(^|[ "])--?[a-z][a-z-]*' | tr -d ' "' | sort)
[[ -n "$help" ]] || { echo "FAIL: no options in --help"; exit 1; }
if [[ "$help" != "$manual" ]]; then
    echo "FAIL: the manual page's options and --help's differ (< --help, > manual page):"
    diff <(echo "$help") <(echo "$manual") || true
    exit 1
fi
echo "the manual page lists the options of --help: $(echo $help)"
