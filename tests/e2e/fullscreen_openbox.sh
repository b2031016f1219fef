#!/usr/bin/env bash
# The board on a 1920x1080 projector under a real window manager (Openbox): F11 makes the
# window cover the whole screen with the board scaled up and centred, the pink number
# buttons drawn where the scale puts them; there the mouse pointer hides once the mouse has
# rested and comes back when it moves. Escape brings back the window as it was, where the
# pointer stays.
# Usage: fullscreen_openbox.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"

screen_w=1920
screen_h=1080

# Waits up to $2 seconds for the mouse pointer to be $1 (shown or hidden); prints the last seen.
wait_pointer() { e2e_wait_output "$1" "$2" /usr/bin/python3 "$here/cursor_shown.py"; }

# The colour of one pixel of an image, as "r,g,b".
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

e2e_start_xvfb "${screen_w}x${screen_h}"
# No session bus: nothing may start one behind the test (D-Bus would autolaunch one on X).
export DBUS_SESSION_BUS_ADDRESS="disabled:"
e2e_start_openbox

mkdir -p "$e2e_tmp/game"
for n in $(seq 9); do printf 'Вопрос %d\r\nОтвет %d\r\n' "$n" "$n"; done |
    iconv -f UTF-8 -t CP1251 >"$e2e_tmp/game/tur"
(cd "$e2e_tmp/game" && exec "$program" >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids+=("$board_pid")
board="$(e2e_wait_window "ТРИВИАДА" 30)" || fail "the board did not open: $(cat "$e2e_tmp/board.log")"

# The window as it opens: the client area of 934x616 under the menu bar, once the window
# manager has placed it and it stays put.
normal=""
last=""
for _ in $(seq 100); do
    normal="$(e2e_geometry "$board")"
    read -r _ _ w h <<<"$normal"
    [ "${w:-0}" -eq 934 ] && [ "${h:-0}" -gt 616 ] && [ "$normal" = "$last" ] && break
    last="$normal"
    sleep 0.2
done
read -r _ _ normal_w normal_h <<<"$normal"
[ "$normal_w" -eq 934 ] || fail "the board opened $normal, not 934 wide"
menu_h=$((normal_h - 616))
[ "$menu_h" -gt 5 ] && [ "$menu_h" -lt 60 ] || fail "odd menu bar height $menu_h ($normal)"
echo "ok: the board opened at $normal (menu bar $menu_h px)"

xdotool windowactivate --sync "$board" 2>/dev/null || xdotool windowfocus --sync "$board"
for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$board" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$board" ] || fail "the board did not get the focus"

xdotool key F11
full="$(e2e_wait_geometry "$board" "0 0 $screen_w $screen_h" 10)"
[ "$full" = "0 0 $screen_w $screen_h" ] || fail "after F11 the board is at $full, not the whole screen"
xprop -id "$board" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the window manager was not asked for full screen: $(xprop -id "$board" _NET_WM_STATE)"
echo "ok: F11 covers the whole screen ($full)"

# Where the board is drawn now: the largest uniform scale of 934x616 that fits the client
# area under the menu bar, centred. awk prints a point of the designed board as drawn.
client_h=$((screen_h - menu_h))
at() {
    awk -v W="$screen_w" -v H="$client_h" -v M="$menu_h" -v x="$1" -v y="$2" 'BEGIN {
        s = W / 934; if (H / 616 < s) s = H / 616
        printf "%d %d\n", (W - 934 * s) / 2 + x * s + 0.5, M + (H - 616 * s) / 2 + y * s + 0.5 }'
}

# The picture on the screen, once the scaled board has been drawn: retried until the first
# face reads pink, as the window manager and the board repaint in their own time.
shot="$e2e_tmp/full.png"
read -r px py <<<"$(at $((232 + 15)) $((344 + 15)))"
colour=""
for _ in $(seq 50); do
    import -window root "$shot" 2>/dev/null && colour="$(pixel "$shot" "$px" "$py")"
    [ "$colour" = "255,192,192" ] && break
    sleep 0.2
done
pink=0
# Each number button's face near two opposite corners, clear of its digit and its edge.
for left in 24 128 232 336 440 544 648; do
    for corner in "15 15" "82 82"; do
        read -r dx dy <<<"$corner"
        read -r px py <<<"$(at $((left + dx)) $((344 + dy)))"
        colour="$(pixel "$shot" "$px" "$py")"
        [ "$colour" = "255,192,192" ] ||
            fail "button at designed x=$left: pixel $px,$py is $colour, not the pink face"
        pink=$((pink + 1))
    done
done
# Between two buttons lies the picture, not a face: the faces are where the scale puts them.
read -r px py <<<"$(at 228 392)"
colour="$(pixel "$shot" "$px" "$py")"
[ "$colour" != "255,192,192" ] || fail "the gap between buttons 2 and 3 at $px,$py is pink"
# At the designed place, unscaled, the corner of button 7 lies off its scaled face.
read -r px py <<<"$(at 648 344)"
[ "$px" -gt $((648 + 97)) ] || fail "the scale did not move button 7 off its designed place"
echo "ok: $pink samples of the pink faces at their scaled places"

# On the projector the pointer hides after 2 s at rest, and not sooner; a move brings it back.
xdotool mousemove 960 540
[ "$(wait_pointer shown 10)" = shown ] || fail "the pointer is not shown after a move"
sleep 1
[ "$(wait_pointer shown 0)" = shown ] || fail "the pointer hid within 1 s of a move"
[ "$(wait_pointer hidden 10)" = hidden ] || fail "the pointer did not hide in full screen"
xdotool mousemove_relative 8 8
[ "$(wait_pointer shown 10)" = shown ] || fail "the pointer did not come back when the mouse moved"
echo "ok: in full screen the pointer hides at rest and comes back with a move"

xdotool key Escape
back="$(e2e_wait_geometry "$board" "$normal" 10)"
[ "$back" = "$normal" ] || fail "after Escape the board is at $back, not $normal as before"
if xprop -id "$board" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; then
    fail "the window still asks for full screen after Escape"
fi
echo "ok: Escape brings the window back to $back"

# In a window the pointer stays, however long the mouse rests on the board.
read -r bx by _ _ <<<"$back"
xdotool mousemove $((bx + 400)) $((by + 200))
sleep 3
[ "$(wait_pointer shown 1)" = shown ] || fail "the pointer hid in a window"
echo "ok: in a window the pointer stays"

kill -0 "$board_pid" 2>/dev/null || fail "the board ended by itself"
echo "PASS"
