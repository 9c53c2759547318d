#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/: the page, its script,
# the program (brackenfold.js, brackenfold.wasm) and its data package
# (brackenfold.data). Any static web server can serve that folder.
#   scripts/web.sh                build
#   scripts/web.sh serve [PORT]   build, then serve it on http://127.0.0.1:PORT/ (8000 by default)
#   scripts/web.sh package        build, then zip the folder for a game site
#                                 (build-web/brackenfold-VERSION-web.zip)
#   scripts/web.sh tests          build, and the browser test's programs in build-web/tests/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BRACKENFOLD_WEB_BUILD:-$root/build-web}

"$root/scripts/deps.sh" web
# The page's inflater (and the browser test's driver) from the npm registry,
# exactly as the lock file records them.
if [[ ! -d "$root/web/node_modules" || "$root/web/package-lock.json" -nt "$root/web/node_modules" ]]; then
    npm ci --prefix "$root/web" --no-audit --no-fund --loglevel=error
    touch "$root/web/node_modules"
fi

# Debian's emscripten finds its JavaScript parser among Debian's Node modules.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRACKENFOLD_WERROR=ON \
    "${launcher[@]}" >/dev/null
targets=(brackenfold)
[[ "${1:-}" == "tests" ]] && targets+=(checks city_probe)
[[ "${1:-}" == "package" ]] && targets+=(site_zip)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
echo "The game's page is in $build/site"
if [[ "${1:-}" == "package" ]]; then
    echo "Its zip for a game site: $(ls "$build"/brackenfold-*-web.zip)"
fi

if [[ "${1:-}" == "serve" ]]; then
    port=${2:-8000}
    echo "Serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$build/site" "$port"
fi
