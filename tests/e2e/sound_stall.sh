#!/usr/bin/env bash
# The board while its sound server hangs. One PulseAudio server with a null sink serves two
# boards, each in an X server of its own, and is stopped (SIGSTOP) for 40 s, longer than
# libpulse's 30 s time-out, while board B counts down:
#   - board B: its figures keep their time through the stall, nothing is heard while the
#     server is stopped nor once it runs again (no burst of old sounds), and the countdown
#     after it is heard whole;
#   - board A, started on its countdowns only after the server stopped: its figures keep
#     their time through two countdowns, the second after the time-out, and ВЫХОД pressed in
#     the middle of a third ends it at once with status 0.
#
# Usage: sound_stall.sh PATH-TO-TRIVIADA
set -euo pipefail
prog="$(readlink -f "${1:?usage: sound_stall.sh PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
work="$e2e_tmp"
e2e_private_home # each board gets an X server of its own below

STALL_S=40

sink=triviada_test
start_pulse "$sink" "$work/pulse.log" || fail "PulseAudio did not start"
e2e_pids+=("$pulse_pid")
game="$work/game"
mkdir -p "$game"
printf 'Q1\nA1\nQ2\nA2\nQ3\nA3\n' >"$game/tur"
make_countdown_sounds "$game"

# Starts a board in an X server of its own and a watcher of its figure; X is A or B.
start() {
    e2e_start_xvfb
    eval "display_$1=\$DISPLAY"
    e2e_start_board "$prog" "$game" "$work/board-$1.log" || fail "board $1 did not open"
    eval "pid_$1=\$board_pid"
    e2e_watch_figure 90 "$work/figures-$1.txt" || fail "no watcher of board $1's figure"
}
start A
start B

# Board B: a countdown, the server stopped in its middle.
export DISPLAY="$display_B"
start_recorder "$sink" "$work/rec.wav" || fail "parecord records nothing"
e2e_click_number 1
b1="$e2e_clicked"
stopped="$(e2e_later "$b1" 2.5)"
e2e_sleep_until "$stopped"
kill -STOP "$pulse_pid"
resumed="$(e2e_later "$stopped" "$STALL_S")"

# Board A, during the stall: a countdown at once and one after libpulse's time-out, then
# ВЫХОД a second and a half into a third.
export DISPLAY="$display_A"
e2e_sleep_until "$(e2e_later "$stopped" 0.5)"
e2e_click_number 1
a1="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$a1" 7)"
e2e_judge
e2e_sleep_until "$(e2e_later "$stopped" 31)"
e2e_click_number 2
a2="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$a2" 6.5)"
e2e_judge
e2e_click_number 3
a3="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$a3" 1.5)"
exit_at="$(e2e_now)"
e2e_click_exit
e2e_wait_exit "$pid_A" 30 || fail "board A did not end within 30 s of ВЫХОД"
exited="$(e2e_now)"
status_a="$e2e_status"

# Board B again: the server runs again; the next countdown.
e2e_sleep_until "$resumed"
kill -CONT "$pulse_pid"
export DISPLAY="$display_B"
sleep 1.5
e2e_judge
e2e_click_number 2
b2="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$b2" 7.8)"
stop_recorder
kill -0 "$pid_B" 2>/dev/null || fail "board B has quit"

status=0
took="$(awk -v a="$exit_at" -v b="$exited" 'BEGIN { printf "%.2f", b - a }')"
echo "board A: ended ${took} s after ВЫХОД, pressed $(awk -v a="$exit_at" -v s="$stopped" \
    'BEGIN { printf "%.0f", a - s }') s into the stall; exit status $status_a"
[ "$status_a" -eq 0 ] || { echo "FAIL: board A ended with status $status_a"; status=1; }
# At once: long before libpulse's 30 s, a busy machine's teardown included.
awk -v t="$took" 'BEGIN { exit !(t <= 5.0) }' || { echo "FAIL: ВЫХОД took $took s"; status=1; }
echo "== board A's figures"
/usr/bin/python3 "$here/figure_watch.py" check "$work/figures-A.txt" --click "$a1" --click "$a2" \
    --until "$a3" ||
    status=1
echo "== board B's figures"
/usr/bin/python3 "$here/figure_watch.py" check "$work/figures-B.txt" --click "$b1" --click "$b2" ||
    status=1
echo "== what board B was heard to play"
/usr/bin/python3 "$here/sound_onsets.py" "$work/rec.wav" \
    --click "$b1" --click "$b2" --silence "$stopped:$resumed" || status=1
exit "$status"
