#!/usr/bin/env bash
# The browser build's figures beside the desktop's: the download (page,
# script, wasm and data, raw and compressed), the time to the first drawn
# frame in headless Chromium, and one city frame with the crowd in view in
# both builds (city_frame_bench.cpp), on this machine's software renderers.
# Usage: bench/web_bench.sh <native build> <web build>   (scripts/web.sh tests builds the web one)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)

echo "== download ($web/site)"
total=0
gzipped=0
for file in "$web"/site/*; do
    size=$(stat -c %s "$file")
    packed=$(gzip -9 -c "$file" | wc -c)
    printf '%-20s %9d bytes, %9d gzipped\n' "$(basename "$file")" "$size" "$packed"
    total=$((total + size))
    gzipped=$((gzipped + packed))
done
printf '%-20s %9d bytes, %9d gzipped\n' "all" "$total" "$gzipped"

echo "== desktop: city frame (software OpenGL under Xvfb)"
"$root/tests/integration/with-xvfb.sh" "$native/bench/bench_city_frame"

echo "== browser"
/usr/bin/python3 -B "$root/bench/browser/web_bench.py" "$web"
