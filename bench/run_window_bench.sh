#!/usr/bin/env bash
# Runs the city frame benchmark in a real window under a private Xvfb with
# software OpenGL. Usage: bench/run_window_bench.sh <bench_window> [benchmark flags]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exec "$root/tests/integration/with-xvfb.sh" "$@"
