#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/deps.sh run    what building and running the game needs
#   scripts/deps.sh test   that, plus what the tests, benchmarks and fuzzers need
#   scripts/deps.sh web    what building the game for the browser needs
set -euo pipefail

run_packages=(
    cmake g++ make pkg-config
    libglfw3-dev libgl-dev libopenal-dev libstb-dev libpugixml-dev
    libfreetype-dev zlib1g-dev fonts-dejavu-core libpng-dev libjpeg62-turbo-dev
    nlohmann-json3-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick tiled sox libsndfile1-dev python3
    clang libclang-rt-14-dev
    dpkg-dev file desktop-file-utils appstream lintian
)

# Emscripten (with its clang, binaryen and Node.js) builds the browser's
# program, and vorbis-tools' encoder its sounds; the browser test drives
# Debian's Chromium.
web_packages=(cmake make emscripten nodejs nlohmann-json3-dev vorbis-tools)
browser_test_packages=(chromium)

case "${1:-run}" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
                    "${browser_test_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    *) echo "usage: deps.sh [run|test|web]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
