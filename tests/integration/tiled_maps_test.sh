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

# Tile objects are not drawn, so the map that has some is refused; with
# that layer hidden it draws.
sed 's/<objectgroup id="3" name="Objects"/& visible="0"/' "$work/examples/orthogonal-outside.tmx" \
    >"$work/examples/outside-objects-hidden.tmx"
[[ " ${loaded[*]} " != *" orthogonal-outside.tmx "* ]] || fail "orthogonal-outside.tmx loaded"

# Whole maps, pixel for pixel: an external .tsx with margin and spacing and
# zlib data; another external .tsx; an embedded set in a gzipped file; tiles
# twice the cells' size, shifted, overlapping their neighbours; flips.
for name in desert.tmx rpg/island.tmx outside-objects-hidden.tmx perspective_walls.tmx flips.tmx; do
    "$probe" "$work/examples/$name" "$work/ours.pam" >/dev/null || fail "$name did not load"
    rasterize "$work/examples/$name" "$work/theirs.png" || fail "tmxrasterizer failed on $name"
    differ=$(compare -metric AE "$work/ours.pam" "$work/theirs.png" null: 2>&1) || true
    [[ "$differ" == "0" ]] || fail "$name: $differ pixels differ from tmxrasterizer"
done

# One small map per feature of the reader, written here over the desert's
# tiles: each draws as tmxrasterizer draws it, or stops with one line that
# names the map and says what is not read.
features=$work/features
mkdir -p "$features"
cp "$work/examples/desert.tsx" "$work/examples/tmw_desert_spacing.png" "$features/"
cp "$features/tmw_desert_spacing.png" "$features/second.png"
printf 'GIF89a' >"$features/tiles.gif"
# feature <name> <layers and whatever else follows the tile set>
feature() {
    cat >"$features/$1.tmx" <<MAP
<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" source="desert.tsx"/>
$2
</map>
MAP
}
csv() { # <name> <cells> [attributes]
    echo "<layer name=\"$1\" width=\"4\" height=\"3\" ${3:-}><data encoding=\"csv\">$2</data></layer>"
}
ground=$(csv ground "30,30,30,30,30,30,30,30,30,30,30,30")
feature xml "$ground
 <layer name=\"xml\" width=\"4\" height=\"3\"><data><tile gid=\"1\"/><tile/>
  <tile gid=\"2147483650\"/><tile/><tile/><tile gid=\"9\"/></data></layer>"
feature same-names "$ground $(csv top "1,0,0,0,0,0,0,0,0,0,0,0") $(csv top "0,0,0,0,0,2,0,0,0,0,0,3")"
feature half-pixels "$ground $(csv a "1,0,0,0,0,0,0,0,0,0,0,0" 'offsetx="3.5" offsety="2.4"')
 $(csv b "0,0,0,0,0,9,0,0,0,0,0,0" 'offsetx="0.6" offsety="1.5"')"
feature rotated "<tileset firstgid=\"49\" name=\"tall\" tilewidth=\"16\" tileheight=\"32\" spacing=\"1\"
  margin=\"1\" tilecount=\"60\" columns=\"15\"><image source=\"second.png\" width=\"265\" height=\"199\"/>
 </tileset> $ground $(csv tall "53,536870965,2684354613,1610612789,3758096437,3221225525,0,55,536870967,0,1073741879,54")"
feature animated "<tileset firstgid=\"49\" name=\"moving\" tilewidth=\"32\" tileheight=\"32\"
  spacing=\"1\" margin=\"1\" tilecount=\"48\" columns=\"8\"><image source=\"second.png\"
  width=\"265\" height=\"199\"/><tile id=\"4\"><animation><frame tileid=\"9\" duration=\"200\"/>
  <frame tileid=\"10\" duration=\"300\"/></animation></tile></tileset>
 $ground $(csv moving "53,0,53,0,0,0,0,0,0,0,0,2")"
# Layers over a whole layer of other tiles: only the opaque, unshifted and shown one hides it.
feature covers "$ground $(csv under "1,1,1,1,1,1,1,1,1,1,1,1") $(csv half "30,0,0,0,0,0,0,0,0,0,0,0" 'opacity="0.5"')
 $(csv shifted "0,0,0,0,30,0,0,0,0,0,0,0" 'offsetx="32"') $(csv hidden "0,0,30,0,0,0,0,0,0,0,0,0" 'visible="0"')
 $(csv flipped "0,0,0,0,0,0,0,2684354590,0,0,0,30")"
feature shapes "$ground <objectgroup name=\"Objects\"><object x=\"3\" y=\"4\" width=\"20\" height=\"9\"/>
 <object x=\"40\" y=\"30\"><polygon points=\"0,0 20,5 3,20\"/></object></objectgroup>"
feature zstd "<layer name=\"packed\" width=\"4\" height=\"3\"><data encoding=\"base64\"
  compression=\"zstd\">KLUv/QBYAQAA</data></layer>"
feature image-layers "$ground <imagelayer name=\"sky\" offsetx=\"10.5\" offsety=\"7\" opacity=\"0.5\">
  <image source=\"second.png\" width=\"265\" height=\"199\"/></imagelayer>
 $(csv top "1,0,0,0,0,2,0,0,0,0,0,3") <imagelayer name=\"sun\" offsetx=\"60\" offsety=\"40\">
  <image source=\"second.png\"/></imagelayer> <imagelayer name=\"none\"/>"
feature image-repeated "$ground <imagelayer name=\"sky\" repeatx=\"1\"><image source=\"second.png\"/></imagelayer>"
feature tile-objects "$ground <objectgroup name=\"props\"><object gid=\"3\" x=\"8\" y=\"40\" width=\"32\"
  height=\"32\"/></objectgroup>"
feature gif "<tileset firstgid=\"49\" name=\"moving\" tilewidth=\"32\" tileheight=\"32\">
  <image source=\"tiles.gif\" width=\"64\" height=\"64\"/></tileset> $(csv g "49")"
printf '{ "type": "map", "orientation": "orthogonal" }\n' >"$features/json.tmj"

# <map> <"same", "blended" (the same but for the rounding of partly
# transparent layers, 1 in 255 at most), or what its one line says>
while read -r name expected; do
    map=$features/$name
    status=0
    out=$("$probe" "$map" "$work/ours.pam") || status=$?
    if [[ $expected == same || $expected == blended ]]; then
        [[ $status -eq 0 ]] || fail "$name: $out"
        rasterize "$map" "$work/theirs.png" || fail "tmxrasterizer failed on $name"
        # Offsets (positive ones here) make Tiled's picture larger to the right and below; the
        # map's own area is what is compared.
        size=$(identify -format '%wx%h' "$work/ours.pam")
        convert "$work/theirs.png" -crop "$size+0+0" +repage "$work/theirs-cropped.png"
        fuzz=$([[ $expected == blended ]] && echo 0.4% || echo 0)
        differ=$(compare -metric AE -fuzz "$fuzz" "$work/ours.pam" "$work/theirs-cropped.png" \
            null: 2>&1) || true
        [[ "$differ" == "0" ]] || fail "$name: $differ pixels differ from tmxrasterizer"
    else
        [[ $status -eq 1 && $(wc -l <<<"$out") -eq 1 && "$out" == "$map: "*"$expected"* ]] ||
            fail "$name: status $status, not one line naming the map and '$expected': $out"
    fi
done <<'TABLE'
xml.tmx same
same-names.tmx same
half-pixels.tmx same
rotated.tmx same
animated.tmx same
covers.tmx blended
shapes.tmx same
zstd.tmx layer "packed": its cells are compressed with "zstd", which is not read
image-layers.tmx blended
image-repeated.tmx image layer "sky" repeats its picture, which the game does not draw
tile-objects.tmx object layer "props" holds tile objects, which the game does not draw
gif.tmx tile set "moving": its picture
json.tmj the map is in Tiled's JSON format, which is not read
TABLE

# The game's own map, drawn as Tiled draws it.
"$probe" "$data/crimecity.tmx" "$work/ours.pam" >/dev/null
rasterize "$data/crimecity.tmx" "$work/theirs.png"
differ=$(compare -metric AE "$work/ours.pam" "$work/theirs.png" null: 2>&1) || true
[[ "$differ" == "0" ]] || fail "crimecity.tmx: $differ pixels differ from tmxrasterizer"
echo "tiled maps ok: ${#loaded[@]} loaded (${loaded[*]})"
