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

rasterize() { # <map> <picture> [layer of shapes to hide, "Objects" by default]
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work tmxrasterizer --no-smoothing \
        --hide-layer "${3-Objects}" "$1" "$2" 2>/dev/null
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

# Its object layer mixes tile objects with shapes, which Tiled draws as
# outlines and the game never draws: compared without the shapes.
perl -0pe 's/\s*<object id="\d+"(?![^>]*gid=)[^>]*?(\/>|>.*?<\/object>)//gs' \
    "$work/examples/orthogonal-outside.tmx" >"$work/examples/outside-tiles.tmx"
[[ " ${loaded[*]} " == *" orthogonal-outside.tmx "* ]] || fail "orthogonal-outside.tmx refused"

# Whole maps, pixel for pixel: an external .tsx with margin and spacing and
# zlib data; another external .tsx; an embedded set in a gzipped file with
# tile objects at fractions of pixels, some mirrored; tiles twice the cells'
# size, shifted, overlapping their neighbours; flips; the automapping
# example's map (beside a set with a colour key that none of its cells use).
for name in desert.tmx rpg/island.tmx outside-tiles.tmx perspective_walls.tmx flips.tmx \
    sewer_automap/sewers.tmx; do
    "$probe" "$work/examples/$name" "$work/ours.pam" >/dev/null || fail "$name did not load"
    hide=Objects
    [[ $name != outside-tiles.tmx ]] || hide=""
    rasterize "$work/examples/$name" "$work/theirs.png" "$hide" || fail "tmxrasterizer failed on $name"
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
# feature <name> <layers and whatever else follows the tile set> [map attributes]
feature() {
    cat >"$features/$1.tmx" <<MAP
<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="${3:-right-down}" width="4" height="3"
     tilewidth="32" tileheight="32" infinite="0" ${4:-}>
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
feature zstd "$ground <layer name=\"packed\" width=\"4\" height=\"3\"><data encoding=\"base64\"
  compression=\"zstd\">KLUv/QBYgQEAAQAAAAIAAAADAAAABAAAAAkAAAAKAAAACwAAAAwAAAARAAAAEgAAABMAAAAUAACA</data></layer>"
feature image-layers "$ground <imagelayer name=\"sky\" offsetx=\"10.5\" offsety=\"7\" opacity=\"0.5\">
  <image source=\"second.png\" width=\"265\" height=\"199\"/></imagelayer>
 $(csv top "1,0,0,0,0,2,0,0,0,0,0,3") <imagelayer name=\"sun\" offsetx=\"60\" offsety=\"40\">
  <image source=\"second.png\"/></imagelayer> <imagelayer name=\"none\"/>"
feature image-repeated "$ground <imagelayer name=\"sky\" repeatx=\"1\"><image source=\"second.png\"/></imagelayer>"
# Stretched and mirrored, at fractions of pixels, lower ones over higher
# ones, one hidden, after the layer's offset, between two tile layers.
feature tile-objects "$ground <objectgroup name=\"props\" offsetx=\"3.3\" offsety=\"1.2\">
  <object gid=\"12\" x=\"10.3\" y=\"60.2\" width=\"47\" height=\"21\"/>
  <object gid=\"2147483660\" x=\"60.5\" y=\"60.4\" width=\"40\" height=\"40\"/>
  <object gid=\"1073741836\" x=\"30.7\" y=\"40.3\" width=\"13\" height=\"7\"/>
  <object gid=\"3221225484\" x=\"-5.5\" y=\"90.6\" width=\"32\" height=\"32\"/>
  <object gid=\"3\" x=\"70.4\" y=\"95.5\" width=\"32\" height=\"32\"/>
  <object gid=\"20\" x=\"5\" y=\"30\" width=\"32\" height=\"32\" visible=\"0\"/></objectgroup>
 $(csv top "0,0,0,0,0,1,0,0,0,0,0,0")"
# In the file's order, placed by the set's alignment, see-through.
feature tile-objects-index "<tileset firstgid=\"49\" name=\"centred\" tilewidth=\"32\"
  tileheight=\"32\" spacing=\"1\" margin=\"1\" tilecount=\"48\" columns=\"8\"
  objectalignment=\"center\"><image source=\"second.png\" width=\"265\" height=\"199\"/></tileset>
 $ground <objectgroup name=\"props\" draworder=\"index\" opacity=\"0.6\">
  <object gid=\"60\" x=\"50\" y=\"60\" width=\"32\" height=\"32\"/>
  <object gid=\"3\" x=\"40\" y=\"50\" width=\"48\" height=\"48\"/></objectgroup>"
feature tile-objects-rotated "$ground <objectgroup name=\"props\"><object gid=\"3\" x=\"8\" y=\"40\"
  width=\"32\" height=\"32\" rotation=\"45\"/></objectgroup>"
feature gif "<tileset firstgid=\"49\" name=\"moving\" tilewidth=\"32\" tileheight=\"32\">
  <image source=\"tiles.gif\" width=\"64\" height=\"64\"/></tileset> $(csv g "49")"
# Groups in groups: offsets added, opacities multiplied, a hidden group
# hiding all it holds, tile objects inside too.
feature groups "$ground <group name=\"town\" offsetx=\"5\" offsety=\"3\" opacity=\"0.5\">
  <group name=\"inner\" offsetx=\"4.4\" opacity=\"0.5\">$(csv walls "1,0,2,0,0,9,0,0,3,0,0,4")</group>
  <group name=\"off\" visible=\"0\">$(csv gone "9,9,9,9,9,9,9,9,9,9,9,9")</group>
  <objectgroup name=\"props\"><object gid=\"12\" x=\"40\" y=\"60\" width=\"32\" height=\"32\"/>
  </objectgroup></group> $(csv top "0,0,0,0,0,0,0,17,0,0,0,0")"
# An infinite map: chunks of 16 x 16 cells (as Tiled writes them), one at
# negative coordinates, and a tile object left of and above the origin.
cells16() { # <ids repeated over the chunk's 256 cells>
    local ids=($1) out="" i
    for ((i = 0; i < 256; i++)); do out+="${out:+,}${ids[i % ${#ids[@]}]}"; done
    echo "$out"
}
cat >"$features/infinite.tmx" <<MAP
<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="32" tileheight="32" infinite="1">
 <tileset firstgid="1" source="desert.tsx"/>
 <layer name="ground" width="4" height="3"><data encoding="csv">
  <chunk x="-16" y="-16" width="16" height="16">$(cells16 "30 30 1")</chunk>
  <chunk x="0" y="0" width="16" height="16">$(cells16 "30 0 9 30")</chunk></data></layer>
 <objectgroup name="props"><object gid="12" x="-40" y="-10" width="32" height="32"/></objectgroup>
</map>
MAP
# A tile set whose picture is gone, as TMX and as the JSON Tiled writes then.
feature missing "<tileset firstgid=\"49\" name=\"lost\" tilewidth=\"32\" tileheight=\"32\"
  tilecount=\"4\" columns=\"2\"><image source=\"gone.png\" width=\"64\" height=\"64\"/></tileset>
 $ground $(csv lost "49,0,0,0,0,0,0,0,0,0,0,0")"
# Tile objects made from templates: the template's size and tile under the
# object's own flips and size, from a folder of their own.
mkdir -p "$features/templates"
cat >"$features/templates/rock.tx" <<'TEMPLATE'
<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="../desert.tsx"/>
 <object name="rock" gid="12" width="40" height="20"/>
</template>
TEMPLATE
cat >"$features/templates/rock.tj" <<'TEMPLATE'
{ "type": "template", "tileset": { "firstgid": 1, "source": "../desert.tsj" },
  "object": { "name": "rock", "gid": 12, "width": 40, "height": 20, "rotation": 0,
  "visible": true } }
TEMPLATE
feature templates "$ground <objectgroup name=\"props\">
  <object template=\"templates/rock.tx\" x=\"10\" y=\"40\"/>
  <object template=\"templates/rock.tx\" gid=\"2147483651\" x=\"50\" y=\"90\" width=\"32\"/>
 </objectgroup>"
# tmxrasterizer draws objects from templates as placeholders; Tiled's editor
# draws them as these, detached from their template.
feature detached "$ground <objectgroup name=\"props\">
  <object gid=\"12\" x=\"10\" y=\"40\" width=\"40\" height=\"20\"/>
  <object gid=\"2147483651\" x=\"50\" y=\"90\" width=\"32\" height=\"20\"/></objectgroup>"
# A tile set of separate pictures (cut from the desert's), one of the
# cells' size and one larger, in a tile layer and as a stretched tile object.
convert "$features/tmw_desert_spacing.png" -crop 32x32+1+1 +repage "$features/rock.png"
convert "$features/tmw_desert_spacing.png" -crop 48x64+34+67 +repage "$features/pillar.png"
feature collection "<tileset firstgid=\"49\" name=\"things\" tilewidth=\"48\" tileheight=\"64\"
  tilecount=\"2\" columns=\"0\"><grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>
  <tile id=\"0\"><image source=\"rock.png\" width=\"32\" height=\"32\"/></tile>
  <tile id=\"3\"><image source=\"pillar.png\" width=\"48\" height=\"64\"/></tile></tileset>
 $ground $(csv things "49,0,0,0,0,52,0,49,0,0,0,0") <objectgroup name=\"props\">
  <object gid=\"52\" x=\"70\" y=\"90\" width=\"30\" height=\"40\"/></objectgroup>"
# Tint colours on a tile layer, an image layer and a group of tile objects,
# the group's multiplying its layer's, one of them see-through.
feature tints "$ground $(csv red "1,0,2,0,0,9,0,0,3,0,0,4" 'tintcolor="#ff6040"')
 <imagelayer name=\"sky\" offsetx=\"40\" tintcolor=\"#80c0ff\"><image source=\"rock.png\"/></imagelayer>
 <group name=\"blue\" tintcolor=\"#8080ff\"><objectgroup name=\"props\" tintcolor=\"#ffffff80\">
  <object gid=\"12\" x=\"60\" y=\"90\" width=\"32\" height=\"32\"/></objectgroup></group>"
# The map's background colour (see-through here) under its empty cells;
# layers that scroll at their own speed; overlapping tiles in another order.
feature background "$(csv top "1,0,0,0,0,2,0,0,0,0,0,3")" right-down 'backgroundcolor="#80ff2040"'
feature parallax "$ground $(csv far "1,0,0,0,0,2,0,0,0,0,0,3" 'parallaxx="0.5"')"
feature render-order "<tileset firstgid=\"49\" name=\"big\" tilewidth=\"48\" tileheight=\"48\"
  spacing=\"1\" margin=\"1\" tilecount=\"20\" columns=\"5\"><image source=\"second.png\"
  width=\"265\" height=\"199\"/></tileset> $(csv big "49,50,51,52,53,54,55,56,57,58,59,60")" left-up
# Saved as JSON: an external .tsj, an animated embedded set, CSV and zlib
# Base64 cells, an offset, flips, tile objects; then broken JSON.
cat >"$features/desert.tsj" <<'SET'
{ "type": "tileset", "name": "Desert", "tilewidth": 32, "tileheight": 32, "spacing": 1, "margin": 1,
  "tilecount": 48, "columns": 8, "image": "tmw_desert_spacing.png", "imagewidth": 265,
  "imageheight": 199 }
SET
cat >"$features/json.tmj" <<'MAP'
{ "type": "map", "orientation": "orthogonal", "renderorder": "right-down", "width": 4, "height": 3,
  "tilewidth": 32, "tileheight": 32, "infinite": false,
  "tilesets": [ { "firstgid": 1, "source": "desert.tsj" },
    { "firstgid": 49, "name": "moving", "tilewidth": 32, "tileheight": 32, "spacing": 1,
      "margin": 1, "tilecount": 48, "columns": 8, "image": "second.png", "imagewidth": 265,
      "imageheight": 199, "tiles": [ { "id": 4, "animation": [ { "tileid": 9, "duration": 200 },
      { "tileid": 10, "duration": 300 } ] } ] } ],
  "layers": [
    { "type": "tilelayer", "name": "ground", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "data": [30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30] },
    { "type": "tilelayer", "name": "packed", "width": 4, "height": 3, "encoding": "base64",
      "compression": "zlib", "data": "eJxjZEAAJiQ2JwMmYAZiAAGMABA=", "offsetx": 3.5,
      "offsety": 2.4, "visible": true, "opacity": 1 },
    { "type": "objectgroup", "name": "props", "draworder": "topdown", "visible": true,
      "opacity": 1, "objects": [
      { "id": 1, "gid": 2147483660, "x": 60.5, "y": 60.4, "width": 40, "height": 40 },
      { "id": 2, "gid": 3, "x": 10.3, "y": 50.2, "width": 47, "height": 21 } ] },
    { "type": "objectgroup", "name": "Objects", "visible": true, "opacity": 1, "objects": [
      { "id": 3, "x": 3, "y": 4, "width": 20, "height": 9 },
      { "id": 4, "x": 40, "y": 30, "polygon": [ { "x": 0, "y": 0 }, { "x": 20, "y": 5 } ] } ] },
    { "type": "tilelayer", "name": "top", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "data": [53, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2684354563] } ] }
MAP
cat >"$features/groups.tmj" <<'MAP'
{ "type": "map", "orientation": "orthogonal", "renderorder": "right-down", "width": 4, "height": 3,
  "tilewidth": 32, "tileheight": 32, "infinite": false,
  "tilesets": [ { "firstgid": 1, "source": "desert.tsj" } ],
  "layers": [
    { "type": "tilelayer", "name": "ground", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "data": [30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30] },
    { "type": "group", "name": "town", "offsetx": 5, "offsety": 3, "opacity": 0.5, "visible": true,
      "layers": [
      { "type": "group", "name": "inner", "offsetx": 4.4, "opacity": 0.5, "visible": true,
        "layers": [ { "type": "tilelayer", "name": "walls", "width": 4, "height": 3,
          "visible": true, "opacity": 1, "data": [1, 0, 2, 0, 0, 9, 0, 0, 3, 0, 0, 4] } ] },
      { "type": "group", "name": "off", "opacity": 1, "visible": false, "layers": [
        { "type": "tilelayer", "name": "gone", "width": 4, "height": 3, "visible": true,
          "opacity": 1, "data": [9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9] } ] },
      { "type": "objectgroup", "name": "props", "visible": true, "opacity": 1, "objects": [
        { "id": 1, "gid": 12, "x": 40, "y": 60, "width": 32, "height": 32 } ] } ] },
    { "type": "tilelayer", "name": "top", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "data": [0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0] } ] }
MAP
cat >"$features/infinite.tmj" <<MAP
{ "type": "map", "orientation": "orthogonal", "renderorder": "right-down", "width": 4, "height": 3,
  "tilewidth": 32, "tileheight": 32, "infinite": true,
  "tilesets": [ { "firstgid": 1, "source": "desert.tsj" } ],
  "layers": [
    { "type": "tilelayer", "name": "ground", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "startx": -16, "starty": -16, "chunks": [
      { "x": -16, "y": -16, "width": 16, "height": 16, "data": [$(cells16 "30 30 1")] },
      { "x": 0, "y": 0, "width": 16, "height": 16, "data": [$(cells16 "30 0 9 30")] } ] },
    { "type": "objectgroup", "name": "props", "visible": true, "opacity": 1, "objects": [
      { "id": 1, "gid": 12, "x": -40, "y": -10, "width": 32, "height": 32 } ] } ] }
MAP
cat >"$features/missing.tmj" <<'MAP'
{ "type": "map", "orientation": "orthogonal", "width": 4, "height": 3, "tilewidth": 32,
  "tileheight": 32, "infinite": false,
  "tilesets": [ { "firstgid": 1, "source": "desert.tsj" },
    { "firstgid": 49, "name": "lost", "tilewidth": 32, "tileheight": 32, "tilecount": 0,
      "columns": 0, "image": "gone.png", "imagewidth": 0, "imageheight": 0 } ],
  "layers": [ { "type": "tilelayer", "name": "lost", "width": 4, "height": 3, "visible": true,
    "opacity": 1, "data": [49, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] } ] }
MAP
cat >"$features/templates.tmj" <<'MAP'
{ "type": "map", "orientation": "orthogonal", "width": 4, "height": 3, "tilewidth": 32,
  "tileheight": 32, "infinite": false, "tilesets": [ { "firstgid": 1, "source": "desert.tsj" } ],
  "layers": [
    { "type": "tilelayer", "name": "ground", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "data": [30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30] },
    { "type": "objectgroup", "name": "props", "visible": true, "opacity": 1, "objects": [
      { "id": 1, "template": "templates/rock.tj", "x": 10, "y": 40 },
      { "id": 2, "template": "templates/rock.tj", "gid": 2147483651, "x": 50, "y": 90,
        "width": 32 } ] } ] }
MAP
cat >"$features/collection.tmj" <<'MAP'
{ "type": "map", "orientation": "orthogonal", "renderorder": "right-down", "width": 4, "height": 3,
  "tilewidth": 32, "tileheight": 32, "infinite": false,
  "tilesets": [ { "firstgid": 1, "source": "desert.tsj" },
    { "firstgid": 49, "name": "things", "tilewidth": 48, "tileheight": 64, "tilecount": 2,
      "columns": 0, "margin": 0, "spacing": 0, "tiles": [
      { "id": 0, "image": "rock.png", "imagewidth": 32, "imageheight": 32 },
      { "id": 3, "image": "pillar.png", "imagewidth": 48, "imageheight": 64 } ] } ],
  "layers": [
    { "type": "tilelayer", "name": "ground", "width": 4, "height": 3, "visible": true, "opacity": 1,
      "data": [30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30] },
    { "type": "tilelayer", "name": "things", "width": 4, "height": 3, "visible": true,
      "opacity": 1, "data": [49, 0, 0, 0, 0, 52, 0, 49, 0, 0, 0, 0] },
    { "type": "objectgroup", "name": "props", "visible": true, "opacity": 1, "objects": [
      { "id": 1, "gid": 52, "x": 70, "y": 90, "width": 30, "height": 40 } ] } ] }
MAP
printf '{ "type": "map", "layers": [\n  { "type": "tilelayer", }\n] }\n' >"$features/broken.json"
sed 's/"data": \[53[^]]*\]/"data": "KLUv\/QRYhQAAQDUAAQADAACgAgBAwR7AAkiMFZo=", "encoding": "base64", "compression": "zstd"/' \
    "$features/json.tmj" >"$features/json-zstd.tmj"

# <map> <"same", "blended" (the same but for the rounding of partly
# transparent layers, 1 in 255 at most), "over-<colour>" (the same over the
# map's background colour, which tmxrasterizer leaves out), "as-<map>" (the
# same as tmxrasterizer draws that map), or what its one line says>
while read -r name expected; do
    map=$features/$name
    status=0
    out=$("$probe" "$map" "$work/ours.pam") || status=$?
    if [[ $expected == same || $expected == blended || $expected == over-* || $expected == as-* ]]; then
        [[ $status -eq 0 ]] || fail "$name: $out"
        reference=$map
        [[ $expected != as-* ]] || reference=$features/${expected#as-}
        rasterize "$reference" "$work/theirs.png" || fail "tmxrasterizer failed on $name"
        # Offsets (positive ones here) make Tiled's picture larger to the right and below; the
        # map's own area is what is compared.
        size=$(identify -format '%wx%h' "$work/ours.pam")
        under=()
        [[ $expected != over-* ]] || under=(-background "${expected#over-}" -flatten)
        convert "$work/theirs.png" -crop "$size+0+0" +repage "${under[@]}" \
            "$work/theirs-cropped.png"
        fuzz=$([[ $expected == blended ]] && echo 0.4% || echo 0)
        differ=$(compare -metric AE -fuzz "$fuzz" "$work/ours.pam" "$work/theirs-cropped.png" \
            null: 2>&1) || true
        [[ "$differ" == "0" ]] || fail "$name: $differ pixels differ from tmxrasterizer"
    else
        expected=${expected//FEATURES/$features}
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
zstd.tmx same
image-layers.tmx blended
image-repeated.tmx image layer "sky" repeats its picture, which the game does not draw
tile-objects.tmx same
tile-objects-index.tmx blended
tile-objects-rotated.tmx object layer "props" holds a rotated tile object, which the game does not draw
gif.tmx tile set "moving": its picture
background.tmx over-#ff204080
groups.tmx blended
groups.tmj blended
infinite.tmx same
infinite.tmj same
collection.tmx same
tints.tmx blended
collection.tmj same
templates.tmx as-detached.tmx
templates.tmj as-detached.tmx
missing.tmx tile set "lost": its picture "FEATURES/gone.png" is missing
missing.tmj tile set "lost": its picture "FEATURES/gone.png" is missing
parallax.tmx layer "far" scrolls at a speed of its own (a parallax factor), which the game does not draw
render-order.tmx layer "big" has tiles that overlap, drawn in the order "left-up", which the game does not draw
json.tmj same
json-zstd.tmj same
broken.json the map is not well-formed JSON: an error at line 2, column 26
TABLE

# The game's own map, drawn as Tiled draws it.
"$probe" "$data/crimecity.tmx" "$work/ours.pam" >/dev/null
rasterize "$data/crimecity.tmx" "$work/theirs.png"
differ=$(compare -metric AE "$work/ours.pam" "$work/theirs.png" null: 2>&1) || true
[[ "$differ" == "0" ]] || fail "crimecity.tmx: $differ pixels differ from tmxrasterizer"
echo "tiled maps ok: ${#loaded[@]} loaded (${loaded[*]})"
