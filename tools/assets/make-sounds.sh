#!/usr/bin/env bash
# Synthesises the star game's three sound effects with sox and encodes them as mp3 with lame.
# Usage: tools/assets/make-sounds.sh [ASSETS_DIR]   (default: the repository's assets/)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
assets="${1:-$here/../../assets}"
out="$assets/glimmo/audio"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
# Every effect is mono, 44.1 kHz, normalised to leave headroom, then encoded at 96 kbit/s.
encode() {  # name
    sox "$work/$1-raw.wav" -r $rate -c 1 -b 16 "$work/$1.wav" norm -3
    lame --quiet -m m -b 96 --noreplaygain --tt "$1" "$work/$1.wav" "$out/$1.mp3"
}

# select: a bright two-note chime (E6 then B6), each a soft bell with a fast decay.
sox -n -r $rate -c 1 "$work/s1.wav" synth 0.09 sine 1318.5 sine 2637 remix 1,2 fade q 0.004 0.09 0.07
sox -n -r $rate -c 1 "$work/s2.wav" synth 0.16 sine 1975.5 sine 3951 remix 1,2 fade q 0.004 0.16 0.14
sox "$work/s1.wav" "$work/s2.wav" "$work/select-raw.wav" vol 0.8 reverb 20 50 30

# broken: a bubbly pop, a quick downward sweep over a short filtered noise burst.
sox -n -r $rate -c 1 "$work/p1.wav" synth 0.14 sine 900-260 fade q 0.002 0.14 0.12
sox -n -r $rate -c 1 "$work/p2.wav" synth 0.06 pinknoise fade q 0.001 0.06 0.05 lowpass 3000 vol 0.35
sox -m "$work/p1.wav" "$work/p2.wav" "$work/broken-raw.wav" reverb 15 50 20

# gameover: a gentle falling arpeggio (G5, E5, C5, G4), the last note held.
notes=(783.99 659.25 523.25 392.00)
lengths=(0.22 0.22 0.22 0.7)
parts=()
for i in 0 1 2 3; do
    sox -n -r $rate -c 1 "$work/g$i.wav" synth "${lengths[$i]}" triangle "${notes[$i]}" sine "${notes[$i]}" \
        remix 1,2 fade q 0.01 "${lengths[$i]}" 0.15
    parts+=("$work/g$i.wav")
done
sox "${parts[@]}" "$work/gameover-raw.wav" vol 0.8 reverb 30 50 40

for name in select broken gameover; do
    encode "$name"
done
ls -l "$out"
