#!/usr/bin/env bash
# Sounds beside "tur" in a folder whose name is not valid UTF-8 (nor anything else the locale
# decodes): the board reads its questions there, and its own tik.wav and gong.wav are heard,
# not the built-in tone.
#
# Usage: sound_folder_bytes.sh PATH-TO-TRIVIADA
set -euo pipefail
prog="$(readlink -f "${1:?usage: sound_folder_bytes.sh PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
sound_test_start
sink=triviada_test
start_sound_server pulseaudio "$sink" "$work" || fail "PulseAudio did not start"

# "игра" in Windows-1251, then bytes that begin no UTF-8 character.
game="$work/$(printf '\xe8\xe3\xf0\xe0-\xff\xfe')"
mkdir -p "$game"
printf 'Q1\nA1\n' >"$game/tur"
make_countdown_sounds "$game"
e2e_start_board "$prog" "$game" "$work/board.log" || fail "the board did not open"
sleep 0.5
start_recorder "$sink" "$work/rec.wav" || fail "parecord records nothing"
e2e_click_number 1
click="$e2e_clicked"
played_out "$work/rec.wav"
stop_recorder
/usr/bin/python3 "$here/sound_onsets.py" "$work/rec.wav" \
    --click "$click"
