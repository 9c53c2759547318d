#!/usr/bin/env bash
# Maps written by the Tiled editor itself (the examples of Debian's tiled
# package): every one either loads or stops with one line naming the map and
# what it does not support, the orthogonal ones the game can draw are drawn
# exactly as Tiled's own renderer draws them, and so is a map with flipped
# tiles and two tile sets written here.
# Usage: tiled_maps_test.sh <map_render_probe> <data directory>
set -euo pipefail

probe=$1
data=$2
examples=/usr/share/doc/tiled/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
[[ -d "$examples" ]] || fail "no $examples (scripts/deps.sh test installs tiled)"

# Some examples are gzipped files (maps and a tile set); Tiled reads them unpacked.
cp -r "$examples" "$work/examples"
find "$work/examples" -name '*.gz' -exec gunzip {} +

# Tile 30 of the desert in all eight flips, then ids of a second tile set.
cat >"$work/examples/flips.tmx" <<'MAP'
<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" source="desert.tsx"/>
 <tileset firstgid="49" source="desert.tsx"/>
 <layer id="1" name="flips" width="4" height="3">
  <data encoding="csv">
30,2147483678,1073741854,3221225502,
536870942,2684354590,1610612766,3758096414,
78,49,0,2147483697
</data>
 </layer>
</map>
MAP

rasterize() {
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work tmxrasterizer --no-smoothing \
        --hide-layer Objects "$1" "$2" 2>/dev/null
}

loaded=()
while IFS= read -r map; do
    name=${map#"$work/examples/"}
    status=0
    out=$("$probe" "$map" "$work/ours.pam") || status=$?
    if [[ $status -eq 0 ]]; then
        loaded+=("$name")
        continue
    fi
    [[ $status -eq 1 ]] || fail "$name: exit status $status: $out"
    [[ $(wc -l <<<"$out") -eq 1 && "$out" == "$map: "* ]] ||
        fail "$name: not one line naming the map: $out"
    if grep -q 'orientation="orthogonal"' "$map"; then
        echo "$name: $out"
    else
        [[ "$out" == *"only orthogonal maps are supported" ]] || fail "$name: $out"
    fi
done < <(find "$work/examples" -name '*.tmx' | sort)

# Whole maps, pixel for pixel: an external .tsx with margin and spacing and
# zlib data; another external .tsx; an embedded set in a gzipped file; tiles
# twice the cells' size, shifted, overlapping their neighbours; flips.
for name in desert.tmx rpg/island.tmx orthogonal-outside.tmx perspective_walls.tmx flips.tmx; do
    [[ " ${loaded[*]} " == *" $name "* ]] || fail "$name did not load"
    "$probe" "$work/examples/$name" "$work/ours.pam" >/dev/null
    rasterize "$work/examples/$name" "$work/theirs.png" || fail "tmxrasterizer failed on $name"
    differ=$(compare -metric AE "$work/ours.pam" "$work/theirs.png" null: 2>&1) || true
    [[ "$differ" == "0" ]] || fail "$name: $differ pixels differ from tmxrasterizer"
done

# The game's own map, drawn as Tiled draws it.
"$probe" "$data/crimecity.tmx" "$work/ours.pam" >/dev/null
rasterize "$data/crimecity.tmx" "$work/theirs.png"
differ=$(compare -metric AE "$work/ours.pam" "$work/theirs.png" null: 2>&1) || true
[[ "$differ" == "0" ]] || fail "crimecity.tmx: $differ pixels differ from tmxrasterizer"
echo "tiled maps ok: ${#loaded[@]} loaded (${loaded[*]})"
