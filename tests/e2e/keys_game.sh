#!/usr/bin/env bash
# A short game played with the keyboard alone, as X delivers keys (xdotool), the second half
# with the keyboard layout switched to Russian; keys_game.py presses the keys and reads the
# board back through AT-SPI after each one. A key is held while the board is stopped, as on
# a machine too busy to read the keyboard.
# Usage: keys_game.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

e2e_start_xvfb 1280x1024
setxkbmap us || fail "setxkbmap cannot set a layout"
# The X server repeats a held key 250 ms after its press, 30 times a second.
xset r on && xset r rate 250 30 || fail "xset cannot set the keys' repeat"
e2e_start_atspi_bus

mkdir -p "$e2e_tmp/game"
for n in $(seq 8); do printf 'Вопрос %d\r\nОтвет %d\r\n' "$n" "$n"; done |
    iconv -f UTF-8 -t CP1251 >"$e2e_tmp/game/tur"
(cd "$e2e_tmp/game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" \
    >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
board="$(e2e_wait_window "ТРИВИАДА" 30)" || fail "the board did not open: $(cat "$e2e_tmp/board.log")"
# No window manager: the board is given the keyboard directly.
xdotool windowfocus --sync "$board" || fail "the board cannot take the keyboard"

BOARD_PID="$board_pid" /usr/bin/python3 "$here/keys_game.py" ||
    fail "the game by keys went wrong; board log: $(cat "$e2e_tmp/board.log")"
kill -0 "$board_pid" 2>/dev/null || fail "the board ended during the game"
echo "PASS"
