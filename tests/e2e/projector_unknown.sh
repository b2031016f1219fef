#!/usr/bin/env bash
# A projector the window manager does not know of: xfwm4 with its compositor off, started as
# the projector is switched on (desktops.sh: xfwm4-laptop-only), keeps every window on the
# laptop and makes full screen the laptop's. The board started with --host-screen cannot go
# full screen on the projector there; what is checked is that it gives up safely:
# - the host is told on the console that the board will not go to the projector;
# - the board is then not full screen over the console, in the window manager's own word
#   (its _NET_WM_STATE): an ordinary window smaller than the laptop, or minimised;
# - the console stays maximised on the laptop, and the program goes on.
# Each step waits for the state it checks.
# Usage: projector_unknown.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"
source "$here/xorg_dummy.sh"
source "$here/desktops.sh"

console_title="ТРИВИАДА — пульт ведущего"
board_title="ТРИВИАДА"
hang_seconds=90

desk_start xfwm4-laptop-only
# The set-up this test is for: the window manager's desktop is the laptop's alone.
geometry="$(xprop -root _NET_DESKTOP_GEOMETRY)"
[ "$geometry" = "_NET_DESKTOP_GEOMETRY(CARDINAL) = 1280, 800" ] ||
    fail "xfwm4 knows of the projector here, the case is not set up: $geometry"
echo "ok: xfwm4 knows of the laptop's screen alone: $geometry"
e2e_start_host_screen "$program"

# Waits for the command $2... to succeed, failing with the text $1 after hang_seconds.
wait_for() {
    local what="$1"
    shift
    desk_wait "$hang_seconds" "$@" || fail "$what after $hang_seconds s: the board at" \
        "[$(desk_place "$board_title")], the console at [$(desk_place "$console_title")]; $(cat "$e2e_tmp/board.log")"
}
told() { grep -q "Табло не встаёт во весь экран на проектор" "$e2e_tmp/board.log"; }
# The board's window as the window manager has it: not full screen, and where it is shown,
# smaller than the laptop.
board_safe() {
    local id x y w h state
    id="$(xdotool search --name "^$board_title\$" 2>/dev/null | head -n1)"
    [ -n "$id" ] || return 1
    state="$(xprop -id "$id" _NET_WM_STATE)"
    # Minimised: the window manager may keep full screen in the state of a hidden window.
    case "$state" in *HIDDEN*) return 0 ;; *FULLSCREEN*) return 1 ;; esac
    read -r x y w h _ <<<"$(desk_place "$board_title")"
    [ -z "$w" ] || [ "$w" -lt 1280 ] || [ "$h" -lt 800 ]
}
console_on_laptop() { [ "$(desk_place "$console_title" | awk '{ print $1, $2, $3, $5 }')" = "0 24 1280 max" ]; }

wait_for "the host was not told the board would not go to the projector" told
echo "ok: the host is told: $(grep "не встаёт" "$e2e_tmp/board.log")"
wait_for "the board stays full screen over the console" board_safe
echo "ok: the board is not full screen: [$(desk_place "$board_title")] $(xprop -id "$(xdotool search --name "^$board_title\$" | head -n1)" _NET_WM_STATE)"
# A board minimised is a board the host must be told of as minimised.
if [ -z "$(desk_place "$board_title")" ]; then
    wait_for "the host was not told the board is minimised" grep -q "Табло .* свёрнуто" "$e2e_tmp/board.log"
    echo "ok: the host is told: $(tail -n1 "$e2e_tmp/board.log")"
fi
wait_for "the console is not maximised on the laptop" console_on_laptop
echo "ok: the console is maximised on the laptop: $(desk_place "$console_title")"
kill -0 "$board_pid" 2>/dev/null || fail "the program ended"

echo "PASS"
