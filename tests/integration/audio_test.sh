#!/usr/bin/env bash
# The OpenAL backend, heard through OpenAL Soft's wave writer instead of a
# sound card. Usage: audio_test.sh <audio_probe> <data directory>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/with-wave-sound.sh" "$work/sound.wav" "$1" "$2" "$work/sound.wav"
