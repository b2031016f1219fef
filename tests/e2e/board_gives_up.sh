#!/usr/bin/env bash
# A window manager that keeps the board full screen on the laptop whatever the board asks
# (played by stubborn_full_screen.py beside xfwm4 with its compositor off, the projector
# plugged in before the program starts). The board started with --host-screen gives up
# safely: the host is told on the console that the board will not go to the projector, and,
# since the window manager keeps it full screen over the console even once it asks to leave
# full screen, the board is minimised and the host told so; the console stays maximised on
# the laptop. Each step waits for the state it checks.
# Usage: board_gives_up.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/desktop_evening.sh"
hang_seconds=90

desk_start xfwm4-nocompositor
/usr/bin/python3 "$here/stubborn_full_screen.py" "$board_title" >"$e2e_tmp/stubborn.log" 2>&1 &
e2e_pids=("$!" "${e2e_pids[@]}")
e2e_logs+=("$e2e_tmp/stubborn.log")
e2e_start_host_screen "$program"

# Waits for the command $2... to succeed, failing with the text $1 after hang_seconds.
wait_for() {
    local what="$1"
    shift
    desk_wait "$hang_seconds" "$@" || fail "$what after $hang_seconds s: the board at" \
        "[$(desk_place "$board_title")], the console at [$(desk_place "$console_title")]; $(cat "$e2e_tmp/board.log")"
}
told() { grep -q "^ТРИВИАДА: Табло не встаёт во весь экран на проектор: оно $1" "$e2e_tmp/board.log"; }
# Minimised in the window manager's own word.
board_hidden() {
    local id
    id="$(xdotool search --name "^$board_title\$" 2>/dev/null | head -n1)"
    [ -n "$id" ] && xprop -id "$id" _NET_WM_STATE | grep -q HIDDEN
}
console_on_laptop() { [ "$(desk_place "$console_title" | awk '{ print $1, $2, $3, $5 }')" = "0 24 1280 max" ]; }

wait_for "the host was not told the board would not go to the projector" told "оставлено обычным окном"
echo "ok: the host is told the board would not go to the projector"
wait_for "the board is not minimised" board_hidden
wait_for "the host was not told the board is minimised" told "свёрнуто"
echo "ok: the board is minimised and the host is told: $(tail -n1 "$e2e_tmp/board.log")"
wait_for "the console is not maximised on the laptop" console_on_laptop
echo "ok: the console is maximised on the laptop: $(desk_place "$console_title")"
kill -0 "$board_pid" 2>/dev/null || fail "the program ended"
echo "PASS"
