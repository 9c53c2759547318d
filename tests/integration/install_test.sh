#!/usr/bin/env bash
# Installs the build into a temporary prefix (never into the machine's own
# folders), building first what the build tree lacks; checks what landed
# where, checks the installed game (installed_game_check.sh), and that a game
# without its data says where it looked.
# Usage: install_test.sh <build dir> <window class>   (under a private X display)
set -euo pipefail

build=$1
class=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# A tree built for playing only lacks the compressed documents; installing makes them.
rm -f "$build/packaging/changelog.gz"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/brackenfold share/brackenfold/data/crimecity.tmx share/brackenfold/data/bg.png \
    "share/applications/$class.desktop" "share/metainfo/$class.metainfo.xml" \
    share/doc/brackenfold/copyright share/doc/brackenfold/changelog.gz share/man/man6/brackenfold.6.gz; do
    [[ -f "$prefix/$file" ]] || fail "nothing installed at $file"
done
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$class.png"
    [[ $(identify -format '%w %h' "$icon" 2>/dev/null) == "$size $size" ]] ||
        fail "no $size x $size icon at $icon"
done
grep -qx "Icon=$class" "$prefix/share/applications/$class.desktop" || fail "desktop entry names another icon"
grep -qx "StartupWMClass=$class" "$prefix/share/applications/$class.desktop" ||
    fail "desktop entry names another window class"

"$here/installed_game_check.sh" "$prefix/bin/brackenfold" "$class"

# The game alone, without data anywhere it looks (the working directory's
# is not its own): one line on standard error naming the places, and a failure.
mkdir -p "$prefix/bare/bin" "$prefix/bare/run/data"
cp "$prefix/bin/brackenfold" "$prefix/bare/bin/"
status=0
output=$(cd "$prefix/bare/run" && "$prefix/bare/bin/brackenfold" 2>&1 >"$prefix/bare/stdout") || status=$?
expected="No game data found; looked in $prefix/bare/bin/data, $prefix/bare/share/brackenfold/data"
[[ $status -eq 255 && "$output" == "$expected" && ! -s "$prefix/bare/stdout" ]] ||
    fail "without data: status $status, standard error '$output', expected '$expected'"
echo "install ok"
