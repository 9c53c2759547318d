#!/usr/bin/env bash
# Runs a command whose OpenAL sound goes to a wave file through OpenAL Soft's
# wave writer instead of a sound card. The command replaces this script, so
# signals reach it directly. Its configuration is written beside the wave file.
# Usage: with-wave-sound.sh <wave file> <command...>
set -euo pipefail
wave=$1
shift
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$wave" >"$wave.conf"
ALSOFT_CONF="$wave.conf" exec "$@"
