#!/usr/bin/env bash
# The board's sound comes back by itself when its sound server does:
#   1. a board that has played through PulseAudio loses it (the server killed): a countdown
#      keeps its figures' time in silence; the server started again, the next countdown is
#      heard whole and on time, and nothing of the silent one is heard late;
#   2. a board started while there is no server at all: a server started, the next
#      countdown is heard whole.
#
# Usage: sound_reconnect.sh PATH-TO-TRIVIADA
set -euo pipefail
prog="$(readlink -f "${1:?usage: sound_reconnect.sh PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
sound_test_start

sink=triviada_test
game="$work/game"
mkdir -p "$game"
printf 'Q1\nA1\nQ2\nA2\n' >"$game/tur"
make_countdown_sounds "$game"
status=0

server() {
    start_pulse "$sink" "$work/pulse-$1.log" || fail "PulseAudio did not start ($1)"
    e2e_pids+=("$pulse_pid")
}
stop_server() {
    kill "$pulse_pid"
    wait "$pulse_pid" 2>/dev/null || true
}
# Starts the board and a watcher of its figure, whose record is $1.
board() {
    e2e_start_board "$prog" "$game" "$work/board-$2.log" || fail "the board did not open ($2)"
    e2e_watch_figure 60 "$1" || fail "no watcher of the board's figure"
}
# A countdown heard through a recorder started just before it; $1 names it.
heard_countdown() {
    start_recorder "$sink" "$work/rec-$1.wav" || fail "parecord records nothing ($1)"
    e2e_click_number "$2"
    local click="$e2e_clicked"
    played_out "$work/rec-$1.wav"
    stop_recorder
    echo "== heard: $1"
    /usr/bin/python3 "$here/sound_onsets.py" "$work/rec-$1.wav" \
        --click "$click" || status=1
    heard_click="$click"
}

# 1. The server killed under a board that has used it, then started again.
server first
board "$work/figures-1.txt" 1
sleep 1
stop_server
e2e_click_number 1
silent="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$silent" 7)"
kill -0 "$board_pid" 2>/dev/null || fail "the board has quit without its server"
e2e_judge
server again
sleep 1
heard_countdown "after the server came back" 2
echo "== figures of the silent countdown and of the one after it"
/usr/bin/python3 "$here/figure_watch.py" check "$work/figures-1.txt" --click "$silent" \
    --click "$heard_click" || status=1
e2e_click_exit
e2e_wait_exit "$board_pid" 20 || fail "ВЫХОД did not end the board"
[ "$e2e_status" -eq 0 ] || fail "ВЫХОД: exit status $e2e_status"

# 2. No server when the board starts; one started later.
stop_server
board "$work/figures-2.txt" 2
sleep 1
server late
sleep 1
heard_countdown "a server started after the board" 1
exit "$status"
