#!/usr/bin/env bash
# Builds the Debian package (dpkg-buildpackage -us -uc -b) from two copies of
# the source in different folders and requires the same .deb files from both
# (reproducible); runs lintian on the upload, which may only inform; checks
# the dependencies dpkg-shlibdeps found, unpacks the package with dpkg-deb -x
# (never installing it into the machine) and checks the unpacked game
# (installed_game_check.sh), whose window class is its desktop entry's name.
# The package is kept in <keep> when given.
# Usage: package_test.sh <source root> [keep]   (under a private X display)
set -euo pipefail

root=$(cd "$1" && pwd)
keep=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# build <folder>: the package from a copy of the source in <folder>/brackenfold
# (dpkg-buildpackage writes beside the source); build trees are left out.
build() {
    mkdir -p "$1/brackenfold"
    tar -C "$root" --exclude='./build*' --exclude=./web/node_modules --exclude=./.git \
        --exclude='./obj-*' -cf - . | tar -C "$1/brackenfold" -xf -
    (cd "$1/brackenfold" &&
        DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b >"$1/build.log" 2>&1) ||
        { tail -n 40 "$1/build.log"; fail "dpkg-buildpackage in $1"; }
}
build "$work/first"
build "$work/second/elsewhere"
debs=("$work"/first/brackenfold_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "no single package in $(ls "$work/first")"
deb=${debs[0]}

for built in "$work"/first/*.deb; do
    again="$work/second/elsewhere/$(basename "$built")"
    if ! cmp -s "$built" "$again"; then
        mkdir -p "$work/a" "$work/b"
        dpkg-deb -R "$built" "$work/a" && dpkg-deb -R "$again" "$work/b"
        diff -r "$work/a" "$work/b" | head -n 20
        fail "$(basename "$built") differs between two builds of the same source"
    fi
done

lintian --pedantic -I -E --tag-display-limit 0 "$work"/first/brackenfold_*.changes \
    >"$work/lintian.log" 2>&1 || true
if grep -qE '^[EWPX]: ' "$work/lintian.log"; then
    cat "$work/lintian.log"
    fail "lintian reports more than information"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libglfw3 libopenal1 libpng16-16 libc6; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section is not games"

dpkg-deb -x "$deb" "$work/root"
entries=("$work"/root/usr/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f "${entries[0]}" ]] || fail "not one desktop entry in the package"
class=$(basename "${entries[0]}" .desktop)
# Debian keeps a game's program in /usr/games and its static data in /usr/share/games.
for file in usr/games/brackenfold usr/share/games/brackenfold/data/crimecity.tmx \
    "usr/share/applications/$class.desktop" "usr/share/metainfo/$class.metainfo.xml" \
    usr/share/man/man6/brackenfold.6.gz usr/share/doc/brackenfold/copyright; do
    [[ -f "$work/root/$file" ]] || fail "nothing packaged at /$file"
done
"$here/installed_game_check.sh" "$work/root/usr/games/brackenfold" "$class" \
    "$work/root/usr/share/games/brackenfold/data"

if [[ -n "$keep" ]]; then
    mkdir -p "$keep"
    rm -f "$keep"/brackenfold_*.deb
    cp "$deb" "$keep/"
fi
echo "package ok: $(basename "$deb"), the same from two builds, depends on $depends"
sed -n 's/^I: /lintian information: /p' "$work/lintian.log"
