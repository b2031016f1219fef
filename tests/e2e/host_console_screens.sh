#!/usr/bin/env bash
# The host console on a laptop with a projector, under a window manager: an X server whose
# second screen is switched on and off like a plugged projector (Xorg, dummy driver), Openbox,
# and the board started with --host-screen. The board must go full screen on the projector
# and the console on the laptop; a short game is played from the console alone, the answer on
# the console before ОТВЕТ and on the board only after; the projector unplugged mid-game
# brings the board back to the laptop and plugged in again sends it back, the game going on;
# ВЫХОД on the console ends the program with status 0.
# Usage: host_console_screens.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"
source "$here/xorg_dummy.sh"

laptop="0 0 1280 800"
projector="1280 0 1920 1080"
console_title="ТРИВИАДА — пульт ведущего"

e2e_start_xorg_dummy
e2e_output_on DUMMY1 1920x1080 DUMMY0
[ "$(e2e_monitor_count)" = 2 ] || fail "two screens expected: $(xrandr --listmonitors)"
echo "ok: $DISPLAY has the laptop and a projector: $(xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ';')"
e2e_start_atspi_bus
e2e_start_openbox

e2e_start_host_screen "$program"
board="$(e2e_wait_window "ТРИВИАДА" 30)" || fail "the board did not open: $(cat "$e2e_tmp/board.log")"
console="$(e2e_wait_window "$console_title" 30)" ||
    fail "the console did not open: $(cat "$e2e_tmp/board.log")"

# True when window $1 lies inside the screen "x y width height" $2.
inside() {
    local x y w h sx sy sw sh
    read -r x y w h <<<"$(e2e_geometry "$1")"
    read -r sx sy sw sh <<<"$2"
    [ -n "$x" ] && [ "$x" -ge "$sx" ] && [ "$y" -ge "$sy" ] &&
        [ $((x + w)) -le $((sx + sw)) ] && [ $((y + h)) -le $((sy + sh)) ]
}

# Waits for the board full screen on the projector and the console on the laptop.
expect_projector() {
    local full
    full="$(e2e_wait_geometry "$board" "$projector" 20)"
    [ "$full" = "$projector" ] || fail "$1: the board is at $full, not full screen on $projector"
    xprop -id "$board" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
        fail "$1: the board did not ask for full screen"
    inside "$console" "$laptop" || fail "$1: the console is at $(e2e_geometry "$console")"
    echo "ok: $1: the board is full screen on the projector, the console on the laptop"
}

expect_projector "at start"
/usr/bin/python3 "$here/console_game.py" question 1 "1 КОМАНДА" "Вопрос 1" "Ответ 1" \
    "Оценено 1 из 3" || fail "question 1; board log: $(cat "$e2e_tmp/board.log")"

e2e_output_off DUMMY1
for _ in $(seq 200); do
    inside "$board" "$laptop" && ! xprop -id "$board" _NET_WM_STATE | grep -q FULLSCREEN && break
    sleep 0.1
done
inside "$board" "$laptop" || fail "unplugged: the board is at $(e2e_geometry "$board"), off the laptop"
xprop -id "$board" _NET_WM_STATE | grep -q FULLSCREEN && fail "unplugged: the board stays full screen"
kill -0 "$board_pid" 2>/dev/null || fail "unplugging the projector ended the program"
echo "ok: projector unplugged: the board is a window on the laptop at $(e2e_geometry "$board")"
/usr/bin/python3 "$here/console_game.py" question 2 "2 КОМАНДА" "Вопрос 2" "Ответ 2" \
    "Оценено 2 из 3" || fail "question 2; board log: $(cat "$e2e_tmp/board.log")"

e2e_output_on DUMMY1 1920x1080 DUMMY0
expect_projector "plugged in again"
/usr/bin/python3 "$here/console_game.py" question 3 "НЕВЕРНО" "Вопрос 3" "Ответ 3" \
    "Оценено 3 из 3" || fail "question 3; board log: $(cat "$e2e_tmp/board.log")"
/usr/bin/python3 "$here/console_game.py" totals "Боевая ничья! Все молодцы!" ||
    fail "the results; board log: $(cat "$e2e_tmp/board.log")"

/usr/bin/python3 "$here/console_game.py" exit || fail "ВЫХОД could not be clicked"
e2e_wait_exit "$board_pid" 10 || fail "ВЫХОД on the console did not end the program"
[ "$e2e_status" -eq 0 ] || fail "the program ended with status $e2e_status"
echo "ok: ВЫХОД on the console ended the program with status 0"
echo "PASS"
