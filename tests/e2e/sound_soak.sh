#!/usr/bin/env bash
# Twenty countdowns in a row through one sound server, with a tick of 0.12 s (the length that
# once crashed the board under PipeWire most often): the board lives through them, every one
# of the 120 sounds is heard whole and in order, and ВЫХОД then ends it with status 0. Each
# step waits for the board to show its end (ОТВЕТ), never for a time.
#
# Usage: sound_soak.sh pulseaudio|pipewire PATH-TO-TRIVIADA
set -euo pipefail
kind="${1:?usage: sound_soak.sh pulseaudio|pipewire PATH-TO-TRIVIADA}"
prog="$(readlink -f "${2:?usage: sound_soak.sh pulseaudio|pipewire PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
sound_test_start

COUNTDOWNS=20
sink=triviada_test
start_sound_server "$kind" "$sink" "$work" || fail "the $kind server did not start"

game="$work/game"
mkdir -p "$game"
for n in $(seq 21); do printf 'Q%d\nA%d\n' "$n" "$n"; done >"$game/tur"
make_countdown_sounds "$game" 0.12
e2e_start_board "$prog" "$game" "$work/board.log" || fail "the board did not open"
start_recorder "$sink" "$work/rec.wav" || fail "parecord records nothing"

clicks=()
for n in $(seq "$COUNTDOWNS"); do
    e2e_click_number "$(((n - 1) % 7 + 1))"
    clicks+=(--click "$e2e_clicked")
    e2e_judge
    kill -0 "$board_pid" 2>/dev/null || fail "the board died in countdown $n"
    [ $((n % 7)) -eq 0 ] && e2e_click_next_round
done
# The last gong, of 1 s, played out: asked for as ОТВЕТ showed.
wait_recorded "$work/rec.wav" 2.5 || fail "the recorder stopped recording"
stop_recorder
kill -0 "$board_pid" 2>/dev/null || fail "the board died after the last countdown"
kill -0 "$pulse_pid" 2>/dev/null || fail "the $kind server died"
e2e_click_exit
e2e_wait_exit "$board_pid" 20 || fail "ВЫХОД did not end the board"
[ "$e2e_status" -eq 0 ] || fail "ВЫХОД: exit status $e2e_status"
echo "$COUNTDOWNS countdowns under $kind; ВЫХОД: status 0"
/usr/bin/python3 "$here/sound_onsets.py" "$work/rec.wav" \
    "${clicks[@]}"
