#!/usr/bin/env bash
# Builds the Debian package into a temporary folder, checks its dependencies
# (found by dpkg-shlibdeps from the libraries the game links), unpacks it with
# dpkg-deb -x (never installing it into the machine), checks the unpacked
# game (installed_game_check.sh) and runs lintian, which may only inform.
# Usage: package_test.sh <build dir> <window class>   (under a private X display)
set -euo pipefail

build=$1
class=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/brackenfold_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "no single package in $(ls "$work/out")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for library in libglfw3 libopenal1 libpng16-16 libc6; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section is not games"

dpkg-deb -x "$deb" "$work/root"
[[ -f "$work/root/usr/share/applications/$class.desktop" ]] || fail "no desktop entry in the package"
# Debian keeps games in /usr/games.
"$here/installed_game_check.sh" "$work/root/usr/games/brackenfold" "$class"

lintian --pedantic -I --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -qE '^[EWPX]: ' "$work/lintian.log"; then
    cat "$work/lintian.log"
    fail "lintian reports more than information"
fi
echo "package ok: $(basename "$deb"), depends on $depends"
sed -n 's/^I: /lintian information: /p' "$work/lintian.log"
