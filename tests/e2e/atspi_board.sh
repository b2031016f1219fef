#!/usr/bin/env bash
# What a screen reader sees of the board: the board is started under its own X server with a
# private D-Bus session and accessibility bus, and atspi_board.py reads it through AT-SPI
# from outside the process.
# Usage: atspi_board.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

e2e_start_xvfb 1280x1024
e2e_start_atspi_bus

count=9
mkdir -p "$e2e_tmp/game"
# Question 3 holds a NUL and an ESC: the tree must have it whole, each control character as
# the symbol the strip draws, not cut at the NUL.
for n in $(seq "$count"); do
    if [ "$n" -eq 3 ]; then
        printf 'Вопрос\0номер\033 3\r\nОтвет 3\r\n'
    else
        printf 'Вопрос номер %d\r\nОтвет %d\r\n' "$n" "$n"
    fi
done | iconv -f UTF-8 -t CP1251 >"$e2e_tmp/game/tur"
(cd "$e2e_tmp/game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" \
    >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "the board did not open: $(cat "$e2e_tmp/board.log")"

# Debian's own Python, which has pyatspi, whatever else comes first on the PATH.
/usr/bin/python3 "$here/atspi_board.py" "$count" "Вопрос␀номер␛ 3" ||
    fail "the accessibility tree is not as expected; board log: $(cat "$e2e_tmp/board.log")"
kill -0 "$board_pid" 2>/dev/null || fail "the board ended while being read"
echo "PASS"
