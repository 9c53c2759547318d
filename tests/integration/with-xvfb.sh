#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server of its own, with
# software OpenGL, and stops the server afterwards.
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 30 display <"$fifo"
export DISPLAY=":$display"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
