#!/usr/bin/env bash
# A question's picture on a Wayland desktop with the laptop's screen at scale 2 (or 1.25) and
# the projector's at 1, the board started with --host-screen: the board full screen on the
# projector, the console on the laptop. The picture is fine random detail in a magenta frame
# (ImageMagick); each screen is taken alone at its own device pixels, the picture found there
# by its frame, and its detail compared with a reference rendering of the file at that size
# in device pixels and with one made at half that size and enlarged, which is what a picture
# decoded for logical pixels looks like on a screen of scale 2. (At 1.25 Qt 6.4, which has no
# fractional scales on Wayland, draws at 2 and KWin shrinks the picture to the screen's
# pixels: sharp all the same.) It must be nearer the sharp
# one: on the projector's board, on the laptop's console, and on the board once the projector
# is unplugged and the board has moved to the laptop.
# The desktops, one a row: kwin-wayland at 2 and at 1.25, gnome-wayland at 2 (desktops.sh;
# mutter has fractional scales only as an experimental feature).
# Usage: pictures_scaled.sh <desktop> <scale> <triviada>
set -uo pipefail
desktop="$1"
scale="$2"
program="$(readlink -f "$3")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/desktop_evening.sh"
hang_seconds=90

# Screens large enough that the laptop at scale 2 still has room for the console.
# shellcheck disable=SC2034 # read by desktops.sh
kwin_size=2560x1600 gnome_laptop=2560x1600
desk_start "$desktop"
desk_scale_laptop "$scale"
echo "ok: $desktop runs with the laptop at $laptop (scale $scale) and the projector at $projector (scale 1)"

# 1200 x 600 random black and white squares of 2 pixels, framed in magenta: 2640 x 1440, so
# that every screen shows it smaller than it is, with detail down to its own pixels.
game="$e2e_tmp/game"
mkdir -p "$game"
picture="$game/fine.png"
convert -seed 7 -size 1200x600 xc:gray +noise Random -colorspace gray -threshold 50% \
    -scale 200% -bordercolor '#ff00ff' -border 120 "$picture" || fail "ImageMagick made no picture"
frame=120 picture_width=2640 picture_height=1440
e2e_start_host_screen "$program" fine.png

# Waits until the window named $1 is at the place "x y width height state" $2 matches.
wait_place() {
    for _ in $(seq $((hang_seconds * 10))); do
        # shellcheck disable=SC2053 # $2 is a pattern
        [[ "$(desk_place "$1")" == $2 ]] && return 0
        sleep 0.1
    done
    fail "$1 is at \"$(desk_place "$1")\", not \"$2\""
}
game() { /usr/bin/python3 "$here/console_game.py" "$@" || fail "console_game.py $*; board log: $(cat "$e2e_tmp/board.log")"; }
export E2E_PRESS="$(desk_press)"

# "width height x y" of the largest magenta patch in picture $1: the frame of the picture.
framed() {
    convert "$1" -alpha off -fuzz 8% -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
        -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
        awk '$NF == "srgb(255,255,255)" { if ($4 > best) { best = $4; box = $2 } }
             END { print box }' | sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/'
}
# The detail of a picture: how far, on average, it is from itself blurred by a pixel.
detail() {
    convert "$1" -colorspace gray \( +clone -blur 0x1 \) -compose difference -composite \
        -format '%[fx:mean*1000]' info:
}

# Checks that the picture in screen shot $2 ($1 names the moment) is sharp at the shot's own
# pixels: its detail inside the frame nearer a rendering of the file at the size it has there
# than one at half that size enlarged; its width, when $3 gives it, that many device pixels.
# Its width is whole; a place lower than the picture (the console's) shows its middle.
expect_sharp() {
    local what="$1" shot="$2" width="${3:-}" w h x y full inset inner sharp half shown
    read -r w h x y <<<"$(framed "$shot")"
    [ -n "${w:-}" ] && [ "$w" -ge 100 ] || {
        cp "$shot" "${E2E_KEEP_SHOTS:-$e2e_tmp}/" 2>/dev/null
        fail "$what: no picture in the shot ($(identify -format '%wx%h' "$shot"))"
    }
    [ -z "$width" ] || { [ "$w" -ge $((width - 2)) ] && [ "$w" -le $((width + 2)) ]; } ||
        fail "$what: the picture is $w device pixels wide, not $width"
    full=$(((w * picture_height + picture_width / 2) / picture_width))
    [ "$h" -le $((full + 2)) ] || { cp "$shot" "${E2E_KEEP_SHOTS:-$e2e_tmp}/" 2>/dev/null; false; } || fail "$what: the picture is ${w}x$h, higher than its ${w}x$full"
    inset=$(((frame * w + picture_width - 1) / picture_width + 3))
    inner="$((w - 2 * inset))x$((h - 2 * inset))+$inset+$inset"
    convert "$shot" -crop "${w}x$h+$x+$y" +repage -crop "$inner" +repage "$e2e_tmp/$what-shown.png"
    convert "$picture" -resize "${w}x$full!" -gravity center -crop "${w}x$h+0+0" +repage \
        -gravity northwest -crop "$inner" +repage "$e2e_tmp/$what-sharp.png"
    convert "$picture" -resize "$((w / 2))x$((full / 2))!" -resize "${w}x$full!" -gravity center \
        -crop "${w}x$h+0+0" +repage -gravity northwest -crop "$inner" +repage "$e2e_tmp/$what-half.png"
    shown="$(detail "$e2e_tmp/$what-shown.png")"
    sharp="$(detail "$e2e_tmp/$what-sharp.png")"
    half="$(detail "$e2e_tmp/$what-half.png")"
    echo "figures: $what: the picture ${w}x$h at $x,$y in device pixels; detail $shown, sharp $sharp, from half size $half"
    awk -v s="$shown" -v a="$sharp" -v b="$half" 'BEGIN { exit !(s > (a + b) / 2) }' || {
        cp "$shot" "${E2E_KEEP_SHOTS:-$e2e_tmp}/" 2>/dev/null
        fail "$what: the picture is blurred: its detail $shown is nearer $half (from half size) than $sharp (sharp)"
    }
    echo "ok: $what: the picture is sharp at the screen's own pixels"
}
# Takes screen $1 alone until the picture in it has settled (a copy for the new size may
# still be on its way), and checks it, named $2, $3 device pixels wide if given.
expect_sharp_on() {
    local screen="$1" what="$2" shot="$e2e_tmp/$2.png" before="" now
    for _ in $(seq 50); do
        desk_output_shot "$screen" "$shot" || fail "$what: no picture of the $screen"
        now="$(framed "$shot")"
        [ -n "$now" ] && [ "$now" = "$before" ] && break
        before="$now"
        sleep 0.2
    done
    expect_sharp "$what" "$shot" "${3:-}"
}

wait_place "$board_title" "$projector full"
wait_place "$console_title" "* max"
echo "ok: the board is full screen on the projector, the console maximised on the laptop"
game open 1 "Вопрос 1" "Ответ 1"
expect_sharp_on projector "board-on-projector"

# Logical pixels $1 in the laptop's device pixels.
on_laptop() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s }'; }

# The console's picture, with the board's out of the way on the other screen: as wide as the
# most the console shows, 360 pixels at scale 1.
expect_sharp_on laptop "console-on-laptop" "$(on_laptop 360)"

desk_projector off
wait_place "$board_title" "* normal"
desk_raise "$board_title"
echo "ok: unplugged: the board is a normal window on the laptop: $(desk_place "$board_title")"
# The board's designed size: the picture as high as the picture area, 328 pixels at scale 1.
expect_sharp_on laptop "board-on-laptop" "$(on_laptop $((328 * picture_width / picture_height)))"

desk_raise "$console_title"
game exit
e2e_wait_exit "$board_pid" 10 || fail "ВЫХОД on the console did not end the program"
[ "$e2e_status" -eq 0 ] || fail "the program ended with status $e2e_status"
echo "PASS"
