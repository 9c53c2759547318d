#!/usr/bin/env bash
# The game's music and effects through OpenAL Soft's wave writer, measured with
# sox: the suspense music, then the buzz, each silent exactly when the saved
# state mutes it; then the mix of a game (a murder heard over the music, the
# peaks, the quiet loop under an end screen). The probe says where in the recording each played.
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

# The mix of a game, nothing muted: the second after a murder's sting against
# the music in the seconds before it (its first half second left out), the
# highest peak of it all, and the quiet loop left under the end screen once
# the lost game's tune is over.
rm -f "$work/sound.wav"
: >"$work/state"
"$here/with-wave-sound.sh" "$work/sound.wav" "$1" "$2" "$work/state" mix >"$work/times" || {
    cat "$work/times"
    exit 1
}
level() {
    local start end
    read -r start end < <(awk -v what="$1" -v skip="$2" '$1 == what {print $2 + skip, $3}' "$work/times")
    sox "$work/sound.wav" -n trim "$start" "=$end" stat 2>&1 | awk -v key="$3" '$0 ~ key {print $NF}'
}
before=$(level before 0.5 '^RMS +amplitude')
murder=$(level murder 0 '^RMS +amplitude')
bed=$(level bed 0 '^RMS +amplitude')
highest=$(sox "$work/sound.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
lowest=$(sox "$work/sound.wav" -n stat 2>&1 | awk '/^Minimum amplitude/ {print $3}')
verdict=ok
awk -v b="$before" -v m="$murder" -v bed="$bed" -v hi="$highest" -v lo="$lowest" 'BEGIN {
    peak = hi > -lo ? hi : -lo
    printf "music before %.1f dBFS, the murder'"'"'s second %.1f dBFS (%+.1f dB), bed %.1f dBFS, peak %.2f dBFS\n",
        20 * log(b) / log(10), 20 * log(m) / log(10), 20 * log(m / b) / log(10),
        20 * log(bed) / log(10), 20 * log(peak) / log(10)
    # 9 dB louder; peaks near -1 dBFS and never clipped; the bed heard, quietly.
    exit !(m >= b * 2.818 && peak > 0.75 && peak < 0.95 && bed > 0.01 && bed < b)
}' || verdict=FAIL
[[ $verdict == ok ]] || failures=$((failures + 1))
echo "$verdict: the mix"
exit $((failures > 0))
