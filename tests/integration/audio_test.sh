#!/usr/bin/env bash
# The OpenAL backend, heard through OpenAL Soft's wave writer instead of a
# sound card. Usage: audio_test.sh <audio_probe> <data directory>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/alsoft.conf" <<CONF
[general]
drivers = wave
[wave]
file = $work/sound.wav
CONF
ALSOFT_CONF="$work/alsoft.conf" "$1" "$2" "$work/sound.wav"
