#!/usr/bin/env bash
# Makes the board's two sample sounds with sox:
#   tik.wav  - a short crisp tick (70 ms) for the countdown
#   gong.wav - a gong of about 1.5 s for the end of the time
# Both are plain 16-bit PCM mono WAV at 44100 Hz.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# repeatable noise and dither, so the files come out the same on every run
export SOX_OPTS="-R"

fmt=(-r 44100 -c 1 -e signed-integer -b 16)

# A log fade-out in sox falls linearly in dB (100 dB over its length), which
# is an exponential decay; each partial gets its own decay time.
tone() { # file length freq amplitude attack time-to-silence
    local rest
    rest="$(awk -v l="$2" -v d="$6" 'BEGIN { r = l - d; printf "%.4f", (r > 0 ? r : 0) }')"
    sox -n "${fmt[@]}" "$1" synth "$6" sine "$3" vol "$4" \
        fade t "$5" fade l 0 "$6" "$6" pad 0 "$rest" trim 0 "$2"
}

# --- tick: two high partials and a tiny burst of noise, all dying fast
tone "$tmp/t1.wav" 0.07 2300 0.6  0.0008 0.07
tone "$tmp/t2.wav" 0.07 4100 0.35 0.0005 0.04
sox -n "${fmt[@]}" "$tmp/t3.wav" synth 0.015 whitenoise vol 0.5 highpass 2500 \
    fade l 0 0.015 0.015 pad 0 0.07 trim 0 0.07
sox -m "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/t3.wav" "${fmt[@]}" "$tmp/tik.wav"
sox "$tmp/tik.wav" "${fmt[@]}" tik.wav fade t 0.001 0.07 0.006 norm -6

# --- gong: a few inharmonic partials, the higher ones fade sooner
tone "$tmp/g1.wav" 1.5 110   1.0  0.004 2.4
tone "$tmp/g2.wav" 1.5 220.6 0.6  0.004 2.0
tone "$tmp/g3.wav" 1.5 223.1 0.45 0.004 1.9
tone "$tmp/g4.wav" 1.5 331.7 0.4  0.003 1.4
tone "$tmp/g5.wav" 1.5 498.5 0.3  0.003 1.0
tone "$tmp/g6.wav" 1.5 733.2 0.15 0.002 0.6
sox -m "$tmp"/g[1-6].wav "${fmt[@]}" "$tmp/gong.wav"
sox "$tmp/gong.wav" "${fmt[@]}" gong.wav fade t 0 1.5 0.2 norm -3

for f in tik.wav gong.wav; do
    echo "$f: $(soxi -D "$f") s, $(soxi -r "$f") Hz, $(soxi -b "$f") bit, $(soxi -c "$f") ch, $(soxi -e "$f")"
done
