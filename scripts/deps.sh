#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# The names are those Debian 12 and 13 both have (no version numbers).
#   scripts/deps.sh run    what building and running the game needs
#   scripts/deps.sh test   that, plus what the tests, benchmarks, fuzzers, the
#                          browser build and its test, and the package need
#   scripts/deps.sh web    what building the game for the browser needs
#   scripts/deps.sh fresh  what tools/fresh-debian.sh needs
#   scripts/deps.sh --list STAGE   prints the stage's packages, one a line
#                                  (debian/control's Build-Depends is checked against them)
set -euo pipefail

# What building the game needs besides a C++ compiler and make: debian/control's
# Build-Depends (a test checks that they agree).
build_packages=(
    cmake pkg-config
    libglfw3-dev libgl-dev libopenal-dev libstb-dev libpugixml-dev
    libfreetype-dev zlib1g-dev libzstd-dev libpng-dev libjpeg62-turbo-dev nlohmann-json3-dev
)
run_packages=(g++ make "${build_packages[@]}")
# libclang-rt-dev is the sanitizer and fuzzer runtime of the release's own
# clang; the data generator draws its glyphs from the DejaVu fonts.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
    xvfb xauth xdotool x11-utils imagemagick tiled sox libsndfile1-dev python3
    clang libclang-rt-dev
)
# The Debian package: its build, and the checks of what it installs.
package_packages=(
    build-essential dpkg-dev debhelper file desktop-file-utils appstream lintian
)

# tools/fresh-debian.sh: a minimal Debian made and the game watched in it.
fresh_packages=(debootstrap git xvfb xauth xdotool imagemagick)

# Emscripten (with its clang, binaryen and Node.js) builds the browser's
# program, npm fetches the page's inflater (web/package-lock.json) over
# HTTPS, which needs the certificate authorities, and vorbis-tools' encoder
# and optipng make its lighter data.
web_packages=(cmake make emscripten nodejs npm ca-certificates nlohmann-json3-dev vorbis-tools
              optipng)
# The browser test drives Debian's Chromium through Debian's chromedriver
# (which follows Chromium's version) from Python's Selenium.
browser_packages=(chromium chromium-driver python3-selenium)

case "${1:-run}" in
    --list)
        [[ $# -eq 2 ]] || { echo "usage: deps.sh --list build|run|test|package|web|browser|fresh" >&2; exit 2; }
        declare -p "${2}_packages" >/dev/null 2>&1 || { echo "deps.sh: no stage $2" >&2; exit 2; }
        list="${2}_packages[@]"
        printf '%s\n' "${!list}"
        exit 0
        ;;
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
                    "${web_packages[@]}" "${browser_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    fresh) packages=("${fresh_packages[@]}") ;;
    *) echo "usage: deps.sh [run|test|web|fresh]" >&2; exit 2 ;;
esac
# browser_packages names the browser test's list for --list.
browser_packages=("${browser_packages[@]}")

# Installed packages, and the names they provide (an npm that comes with
# another vendor's nodejs counts as npm).
present=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
    awk '$1 == "ii" { $1 = ""; gsub(/\([^)]*\)/, ""); gsub(/,/, " "); print }' | tr -s ' \n' '  ') "
missing=()
for package in "${packages[@]}"; do
    [[ "$present" == *" $package "* ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
