#!/usr/bin/env bash
# A question picture on a disk that hangs: every open() of its file stalls for 60 s, made so
# by the disk fault shim preloaded into the board (tests/faults/disk_faults.cpp). The board
# opens, its question with the picture opens, and ВЫХОД, or closing the window, then ends the
# board with status 0 while the open is still stalled: a board that waited for it would take
# the whole minute. How long it took is printed; on an idle machine it is about 0.1 s.
# Usage: picture_open_stall.sh <triviada> <disk_faults.so>
set -uo pipefail
program="$(readlink -f "$1")"
shim="$(readlink -f "$2")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"

e2e_start_xvfb 1280x1024
game="$e2e_tmp/game"
mkdir -p "$game"
convert -size 400x200 xc:lime "$game/slow.png" || fail "ImageMagick made no picture"
{
    printf 'Вопрос 1 [slow.png]\nОтвет 1\n'
    for n in $(seq 2 7); do printf 'Вопрос %d\nОтвет %d\n' "$n" "$n"; done
} >"$game/tur"
after() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

stalled_game() { # how to end the board: exit or close
    local log="$e2e_tmp/stall-$1.log" window started took
    (cd "$game" && exec env LD_PRELOAD="$shim" TRIVIADA_FAULT_PATH="$game/slow.png" \
        TRIVIADA_FAULT_CALLS=open TRIVIADA_FAULT_DELAY_MS=60000 "$program") >"$log" 2>&1 &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_logs+=("$log")
    window="$(e2e_wait_window "ТРИВИАДА" 30)" || fail "$1: the board did not open: $(cat "$log")"
    e2e_click_number 1
    started="$(e2e_now)"
    e2e_end_board "$1" "$window"
    e2e_wait_exit "$board_pid" 45 ||
        fail "$1: the board did not end while its picture's open was stalled"
    took="$(after "$started" "$(e2e_now)")"
    [ "$e2e_status" -eq 0 ] || fail "$1: status $e2e_status: $(cat "$log")"
    echo "ok: $1 with the picture's open stalled for 60 s ended the board in $took s, status 0"
}
stalled_game exit
stalled_game close
