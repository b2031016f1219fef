#!/usr/bin/env bash
# The evening with a projector on one desktop, as a host has it: a laptop screen 1280x800,
# primary, on the left and a projector 1920x1080 to its right, the board started with
# --host-screen. Every place is read from the desktop itself (the window manager or the
# compositor), every picture taken through it:
# - the projector is plugged in before the program starts (and on X11 the pointer is on it,
#   where a window manager that places new windows by the pointer puts them);
# - at start the board is full screen on the projector, the console maximised (never full
#   screen) on the laptop, and the projector shows the board and nothing else: no other
#   window of the program reaches it, no window stands above the board, and its picture is
#   the board's with no black over it (the console is black, the board has none);
# - a question is opened from the console; the projector unplugged, the board becomes a
#   normal window of its designed size on the laptop, painted whole, the question open;
# - the projector plugged in again, the board is full screen on it, and it shows the board
#   and nothing else, the question still open; then it is answered and judged, the projector
#   is looked at once more (a window manager's late moves have had the whole game to come),
#   and ВЫХОД ends the program with status 0.
# Each step waits for the state it checks; how long a switch took is printed, not checked.
# The desktops, one a row (desktops.sh): openbox, xfwm4, xfwm4 with its compositor off
# (xfwm4-nocompositor, and xfwm4-laptop-only: started as the projector is switched on, it
# knows the laptop alone until the X server is asked to look at its outputs), mutter-x11, marco, icewm, jwm on Xorg with the dummy driver;
# gnome-wayland (gnome-shell --headless), kwin-wayland (kwin_wayland --virtual).
# Usage: projector_evening.sh <desktop> <triviada>
set -uo pipefail
desktop="$1"
program="$(readlink -f "$2")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/desktop_evening.sh"
# The board's designed client area; the menu bar adds its height above it.
designed_width=934 designed_height=616
# How long a step may wait for its state before the test gives up: a program that has hung,
# far beyond any machine's slowness.
hang_seconds=90

desk_start "$desktop"
echo "ok: $desktop runs with the laptop at $laptop and the projector at $projector"

# On X11 every window the X server maps on the desktop is recorded from before the program
# starts: where the board's window first appeared tells whether it was ever on the laptop.
if [ "$desk_kind" = x11 ]; then
    xev -root -event substructure -event property >"$e2e_tmp/root-events.txt" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    # It watches once it reports a change of the desktop's own.
    desk_wait "$hang_seconds" eval 'xprop -root -format _E2E_WATCH 8s -set _E2E_WATCH on &&
        grep -q _E2E_WATCH "$e2e_tmp/root-events.txt"' || fail "xev does not watch the desktop"
fi
e2e_start_host_screen "$program"

# True when the rectangle "x y width height" $1 lies inside the one $2.
inside() {
    local x y w h sx sy sw sh
    read -r x y w h <<<"$1"
    read -r sx sy sw sh <<<"$2"
    [ -n "$w" ] && [ "$x" -ge "$sx" ] && [ "$y" -ge "$sy" ] &&
        [ $((x + w)) -le $((sx + sw)) ] && [ $((y + h)) -le $((sy + sh)) ]
}

# The checks of a placement, each true or false on "x y width height state" ($1 a window's
# place as desk_place prints it).
board_on_projector() { [ "$1" = "$projector full" ]; }
board_on_laptop() {
    local x y w h state
    read -r x y w h state <<<"$1"
    w=$((w - frame_width)) h=$((h - frame_height))
    [ "$state" = normal ] && inside "$x $y $w $h" "$laptop" && [ "$w" -eq "$designed_width" ] &&
        [ "$h" -gt "$designed_height" ] && [ "$h" -le $((designed_height + 60)) ]
}
# Maximised: the laptop's whole width but for the borders some window managers keep (JWM),
# and its height but for a title bar and a panel.
console_on_laptop() {
    local x y w h state lx ly lw lh
    read -r x y w h state <<<"$1"
    read -r lx ly lw lh <<<"$laptop"
    [ "$state" = max ] && inside "$x $y $w $h" "$laptop" && [ "$w" -ge $((lw - 16)) ] &&
        [ "$h" -ge $((lh - 80)) ]
}
# True when the rectangles "x y width height" $1 and $2 share more than a frame's edge.
overlap() {
    local x y w h sx sy sw sh
    read -r x y w h <<<"$1"
    read -r sx sy sw sh <<<"$2"
    [ -n "$w" ] && [ "$x" -lt $((sx + sw - 8)) ] && [ $((x + w)) -gt $((sx + 8)) ] &&
        [ "$y" -lt $((sy + sh - 8)) ] && [ $((y + h)) -gt $((sy + 8)) ]
}

# Waits for the board to pass check $1; prints the seconds it took, fails with $2 and the
# place it has if the program hangs.
wait_board() {
    local check="$1" what="$2" start place
    start="$(e2e_now)"
    while :; do
        place="$(desk_place "$board_title")"
        "$check" "$place" && break
        awk -v s="$start" -v n="$(e2e_now)" -v l="$hang_seconds" 'BEGIN { exit !(n - s > l) }' &&
            fail "$what: the board is at \"$place\" after $hang_seconds s"
        sleep 0.1
    done
    awk -v s="$start" -v n="$(e2e_now)" 'BEGIN { printf "%.1f", n - s }'
}

# The share, in per cent, of black pixels in the rectangle "x y width height" $1 of the
# desktop's picture $2: the board has no black of its own, so black is what was not painted.
black_share() {
    local x y w h
    read -r x y w h <<<"$1"
    convert "$2" -crop "${w}x${h}+${x}+${y}" +repage -fill white +opaque black \
        -format '%[fx:int((1-mean)*1000+0.5)/10]' info:
}
# Takes a picture of the desktop and checks the rectangle $1 is painted whole: under 1 %
# black (the digits' outlines and the like are far from it).
expect_painted() {
    local shot="$e2e_tmp/$2.png" share start
    start="$(e2e_now)"
    while :; do
        desk_shot "$shot" || fail "$2: no picture of the desktop"
        share="$(black_share "$1" "$shot")"
        awk -v s="$share" 'BEGIN { exit !(s < 1) }' && break
        awk -v s="$start" -v n="$(e2e_now)" -v l="$hang_seconds" 'BEGIN { exit !(n - s > l) }' && break
        sleep 0.1
    done
    awk -v s="$share" 'BEGIN { exit !(s < 1) }' || {
        cp "$shot" "${E2E_KEEP_SHOTS:-$e2e_tmp}/" 2>/dev/null
        fail "$2: $share % of the board at $1 is black"
    }
    echo "ok: $2: the board at $1 is painted whole ($share % black)"
}

# The projector shows the board and nothing else ($1 names the moment): the console reaches
# no part of it, no window the desktop knows stands above the board on it, and its picture
# is the board's, painted whole with no black (the console's colour) over it.
expect_board_only() {
    local place above
    place="$(desk_place "$console_title")"
    [ -n "$place" ] || fail "$1: the console is not shown"
    overlap "${place% *}" "$projector" && fail "$1: the console at \"$place\" stands on the projector"
    while read -r above; do
        [ -n "$above" ] && overlap "$above" "$projector" &&
            fail "$1: a window at \"$above\" stands above the board on the projector"
    done <<<"$(desk_above "$board_title")"
    expect_painted "$projector" "$1"
    echo "ok: $1: the projector shows the board and nothing else (the console at $place)"
}

game() { /usr/bin/python3 "$here/console_game.py" "$@" || fail "console_game.py $*; board log: $(cat "$e2e_tmp/board.log")"; }
export E2E_PRESS="$(desk_press)"

took="$(wait_board board_on_projector "at start")" || exit 1
for _ in $(seq $((hang_seconds * 10))); do
    console_on_laptop "$(desk_place "$console_title")" && break
    sleep 0.1
done
place="$(desk_place "$console_title")"
console_on_laptop "$place" || fail "at start: the console is at \"$place\", not maximised on the laptop"
echo "ok: at start, in $took s, the board is full screen on the projector, the console maximised on the laptop ($place)"
if [ "$desk_kind" = x11 ]; then
    board_id="$(xdotool search --onlyvisible --name "^$board_title\$" | head -n1)"
    # The top-level that holds it now: its ancestor that is the desktop's child.
    parent_of() { xwininfo -tree -id "$1" | awk '/Parent window id:/ { print $4 }'; }
    top="$(printf '0x%x' "$board_id")"
    while parent="$(parent_of "$top")" && [ -n "$parent" ] && [ "$(parent_of "$parent")" != 0x0 ]; do
        top="$parent"
    done
    first="$(/usr/bin/python3 "$here/first_map.py" "$e2e_tmp/root-events.txt" "$board_id" "$top")"
    # A frame drawn round a window the size of the projector may spill its edge past it
    # (Marco's, 13 px, until the window goes full screen): more of the laptop is not allowed.
    read -r fx fy fw fh <<<"$first"
    [ -n "$fh" ] && [ $((1280 - fx)) -le 16 ] && [ "$fy" -ge -40 ] && [ $((fy + fh)) -le 1120 ] && [ $((fx + fw)) -le 3216 ] || fail "at start: the board's window first appeared at \"$first\", not on the projector"
    echo "ok: at start, the board's window first appeared on the projector ($first)"
fi
expect_board_only "at-start"
game open 1 "Вопрос 1" "Ответ 1"

desk_projector off
took="$(wait_board board_on_laptop "unplugged")" || exit 1
echo "ok: unplugged: in $took s the board is a normal window of its size on the laptop: $(desk_place "$board_title")"
# The console, maximised, stays in front: the host brings the board forward to look at it
# and the console back to go on. What is checked is the board's own picture, inside the
# decorations a desktop may count in its place.
read -r x y w h _ <<<"$(desk_place "$board_title")"
desk_raise "$board_title"
expect_painted "$((x + frame_width / 2)) $((y + frame_height - frame_width / 2)) $((w - frame_width)) $((h - frame_height))" "unplugged"
desk_raise "$console_title"
kill -0 "$board_pid" 2>/dev/null || fail "unplugging the projector ended the program"
game still "Вопрос 1" "Ответ 1"

desk_projector on
took="$(wait_board board_on_projector "plugged in again")" || exit 1
echo "ok: plugged in again: in $took s the board is full screen on the projector"
expect_board_only "plugged-in-again"
place="$(desk_place "$console_title")"
inside "${place% *}" "$laptop" || fail "plugged in again: the console is at \"$place\", off the laptop"
game still "Вопрос 1" "Ответ 1"
game finish "1 КОМАНДА" "Ответ 1" "Оценено 1 из 3"
board_on_projector "$(desk_place "$board_title")" ||
    fail "after the game: the board is at \"$(desk_place "$board_title")\", not full screen on the projector"
expect_board_only "after-the-game"
grep -q "не встаёт\|не уходит" "$e2e_tmp/board.log" &&
    fail "the program told the host a window would not go: $(cat "$e2e_tmp/board.log")"

game exit
e2e_wait_exit "$board_pid" 10 || fail "ВЫХОД on the console did not end the program"
[ "$e2e_status" -eq 0 ] || fail "the program ended with status $e2e_status"
echo "ok: ВЫХОД on the console ended the program with status 0"
echo "PASS"
