#!/usr/bin/env bash
# The browser test: captures the desktop build's menu and city under Xvfb,
# then plays the web build in headless Chromium against them
# (browser_test.py). The browser's captures are kept in <keep> when given.
# Usage: run.sh <native build directory> <web build directory> [keep]
set -euo pipefail
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
keep=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/desktop"

"$root/tests/integration/with-xvfb.sh" "$here/desktop_captures.sh" "$native" "$root/data" \
    "$work/desktop"
status=0
/usr/bin/python3 -B "$here/browser_test.py" "$web" "$work/desktop" "$root/data" "$work/browser" \
    "$native/brackenfold" || status=$?
if [[ -n "$keep" ]]; then
    mkdir -p "$keep"
    cp "$work"/desktop/*.png "$work"/browser/browser-*.png "$keep"/ 2>/dev/null || true
fi
exit "$status"
