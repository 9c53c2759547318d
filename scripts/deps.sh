#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/deps.sh run    what building and running the game needs
#   scripts/deps.sh test   that, plus what the tests, benchmarks and fuzzers need
set -euo pipefail

run_packages=(
    cmake g++ make pkg-config
    libglfw3-dev libgl-dev libopenal-dev libstb-dev libpugixml-dev
    libfreetype-dev zlib1g-dev fonts-dejavu-core libpng-dev libjpeg62-turbo-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick tiled sox libsndfile1-dev
    clang libclang-rt-14-dev
    dpkg-dev file desktop-file-utils appstream lintian
)

packages=("${run_packages[@]}")
if [[ "${1:-run}" == "test" ]]; then
    packages+=("${test_packages[@]}")
fi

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
