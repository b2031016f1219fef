#!/usr/bin/env bash
# ВЫХОД pressed while a sound plays ends the board with status 0, twenty times over: the
# board is started, a number clicked, and ВЫХОД clicked in the middle of the first tick, a
# tick of 0.12 s. The board must not hang, crash or abort on its way out, whatever the
# sound server is still doing with its sound; nor may the server fall over.
#
# Usage: sound_exits.sh pulseaudio|pipewire PATH-TO-TRIVIADA
set -euo pipefail
kind="${1:?usage: sound_exits.sh pulseaudio|pipewire PATH-TO-TRIVIADA}"
prog="$(readlink -f "${2:?usage: sound_exits.sh pulseaudio|pipewire PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
sound_test_start

RUNS=20
start_sound_server "$kind" triviada_test "$work" || fail "the $kind server did not start"
game="$work/game"
mkdir -p "$game"
printf 'Q1\nA1\n' >"$game/tur"
make_countdown_sounds "$game" 0.12

for n in $(seq "$RUNS"); do
    e2e_start_board "$prog" "$game" "$work/board-$n.log" || fail "run $n: the board did not open"
    sleep 0.3
    e2e_click_number 1
    e2e_sleep_until "$(e2e_later "$e2e_clicked" 1.05)"
    e2e_click_exit
    e2e_wait_exit "$board_pid" 5 || fail "run $n: ВЫХОД did not end the board within 5 s"
    [ "$e2e_status" -eq 0 ] || fail "run $n: exit status $e2e_status"
done
kill -0 "$pulse_pid" 2>/dev/null || fail "the $kind server died"
echo "OK: $RUNS times ВЫХОД during a tick under $kind, status 0 every time"
