#!/usr/bin/env bash
# Pictures made by ImageMagick and sounds made by SoX, in the formats other
# people's tools write, go through the game's decoders; broken files give
# nothing and a reason instead of a crash; the hostile pictures of the fuzz
# corpus are refused without a memory spike.
# Usage: decoders_test.sh <decode_probe> <picture corpus folder>
set -uo pipefail
probe=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
expect() {
    local kind=$1 file=$2 wanted=$3 got
    got=$("$probe" "$kind" "$file" 2>&1)
    if [[ "$got" != "$wanted" ]]; then
        echo "FAIL: $file: got '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

# Alpha 128 exactly: ImageMagick 6 and 7 round half of 255 apart.
convert -size 30x20 xc:'#ff000080' rgba.png
convert -size 30x20 xc:'rgb(0,0,255)' -type Palette PNG8:palette.png
convert -size 30x20 xc:'gray(50%)' -depth 16 -type Grayscale gray16.png
convert -size 30x20 xc:'rgb(0,255,0)' -depth 16 PNG48:deep.png
convert -size 64x48 xc:white -quality 90 plain.jpg
convert -size 64x48 xc:white -interlace Plane progressive.jpg
convert -size 8x8 xc:red picture.bmp
head -c 100 rgba.png >truncated.png
echo "not a picture" >text.png
expect picture rgba.png "30x20 255,0,0,128"
expect picture palette.png "30x20 0,0,255,255"
expect picture gray16.png "30x20 128,128,128,255"
expect picture deep.png "30x20 0,255,0,255"
expect picture plain.jpg "64x48 255,255,255,255"
expect picture progressive.jpg "64x48 255,255,255,255"
# Only the formats the game ships are read.
expect picture picture.bmp "none: not a PNG or JPEG picture"
expect picture truncated.png "none: truncated file"
convert -size 64x48 plasma: -quality 90 busy.jpg
head -c 1000 busy.jpg >truncated.jpg
expect picture truncated.jpg "none: truncated file"
expect picture text.png "none: not a PNG or JPEG picture"
# Each decodes in a few megabytes or is refused before its pixels are; the
# limit is far below what any of them claims.
(
    ulimit -v 400000
    expect picture "$corpus/png-16384x16384-1MB.png" \
        "none: 16384 x 16384 pixels is larger than 4096 x 4096"
    expect picture "$corpus/jpeg-claims-16384x16384.jpg" \
        "none: 16384 x 16384 pixels is larger than 4096 x 4096"
    expect picture "$corpus/jpeg-huffman-out-of-bounds.jpg" "none: Bogus Huffman table definition"
    # 75 bytes whose text chunk claims 2 GiB: nothing of that is allocated.
    expect picture "$corpus/png-75-bytes-text-chunk-claims-2GB.png" "none: truncated file"
    exit $failures
) || failures=$((failures + 1))

sox -n -r 11025 -c 1 -b 8 -e unsigned-integer byte.wav synth 0.5 sine 440
sox -n -r 48000 -c 2 -b 24 deep.wav synth 0.25 sine 440
sox -n -r 44100 -c 1 -b 32 -e floating-point float.wav synth 1 sine 440
sox -n -r 22050 -c 2 -b 16 plain.wav synth 0.1 sine 440
sox -n -r 44100 -c 6 surround.wav synth 0.1 sine 440
head -c 60 plain.wav >truncated.wav
echo "not a sound" >text.wav
sox -n -r 44100 -c 1 -b 16 quiet.wav synth 0.1 sine 440 vol 0.1
expect sound byte.wav "1 11025 5512 loud"
expect sound deep.wav "2 48000 12000 loud"
expect sound float.wav "1 44100 44100 loud"
expect sound plain.wav "2 22050 2205 loud"
expect sound quiet.wav "1 44100 4410 quiet"
expect sound surround.wav "none: 6 channels, where mono or stereo plays"
# A cut-off file plays what arrived.
expect sound truncated.wav "2 22050 4 quiet"
expect sound text.wav "none: not a WAV sound"
# Other sound formats: the game ships none, so they are refused.
sox -n -r 22050 -c 1 other.flac synth 0.1 sine 440
sox -n -r 22050 -c 1 other.ogg synth 0.1 sine 440
sox -n -r 22050 -c 1 other.aiff synth 0.1 sine 440
expect sound other.flac "none: not a WAV sound"
expect sound other.ogg "none: not a WAV sound"
expect sound other.aiff "none: not a WAV sound"
exit $((failures > 0))
