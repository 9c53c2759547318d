#!/usr/bin/env bash
# The game's music and effects through OpenAL Soft's wave writer, measured with
# sox: the suspense music, then the buzz, each silent exactly when the saved
# state mutes it. The probe says where in the recording each played.
# Usage: gameaudio_test.sh <gameaudio_probe> <data directory>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# RMS amplitude (0..1) of what the probe reported for one sound, less its
# first tenth of a second, which may still hold the mix under way when it
# started.
rms() {
    local start end
    read -r start end < <(awk -v what="$1" '$1 == what {print $2 + 0.1, $3}' "$work/times")
    sox "$work/sound.wav" -n trim "$start" "=$end" stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'
}

# Loud above 0.02, silent below 0.001, as the platform's own sound test judges.
judge() {
    awk -v level="$1" -v expected="$2" 'BEGIN {
        if (expected == "loud") exit !(level > 0.02); else exit !(level < 0.001) }'
}

failures=0
# saved state before; music; effect; saved state after
while IFS=';' read -r before music effect after; do
    printf '%s' "$before" >"$work/state"
    rm -f "$work/sound.wav"
    "$here/with-wave-sound.sh" "$work/sound.wav" "$1" "$2" "$work/state" >"$work/times" || {
        cat "$work/times"
        exit 1
    }
    heard_music=$(rms music)
    heard_effect=$(rms effect)
    saved=$(cat "$work/state")
    verdict=ok
    judge "$heard_music" "$music" && judge "$heard_effect" "$effect" && [[ $saved == "$after" ]] ||
        verdict=FAIL
    [[ $verdict == ok ]] || failures=$((failures + 1))
    echo "$verdict: saved '$before': music $music (rms $heard_music)," \
        "effect $effect (rms $heard_effect), saved after '$saved'"
done <<'CASES'
;loud;loud;mutedBgMusic$$0||mutedFx$$0
mutedBgMusic$$1;silent;loud;mutedBgMusic$$1||mutedFx$$0
highscore$$84999||mutedFx$$1;loud;silent;highscore$$84999||mutedBgMusic$$0||mutedFx$$1
CASES
exit $((failures > 0))
