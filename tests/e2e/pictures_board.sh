#!/usr/bin/env bash
# The question pictures on a real X server, in a window at the designed size and full screen
# on 1920x1080: pictures of known colour blocks land where they should at the scale they
# should, the countdown figure is drawn over them, the answer's picture follows ОТВЕТ, and
# everything else on the screen is pixel for pixel what the same game shows without
# pictures; after the judgment the whole screen is.
set -uo pipefail
program="$(readlink -f "$1")"
source "$(dirname "$0")/lib.sh"

plain="$e2e_tmp/plain" shown="$e2e_tmp/shown" shots="$e2e_tmp/shots"
mkdir -p "$plain" "$shown/pictures" "$shots"
printf 'Какой это знак?\nГлавная дорога\nВторой вопрос\nВторой ответ\n' >"$plain/tur"
printf 'Какой это знак? [pictures/blocks.png]\nГлавная дорога [pictures/answer.svg]\nВторой вопрос\nВторой ответ\n' >"$shown/tur"
# 200 x 100: red, green over blue, yellow.
convert \( -size 100x50 xc:'#ff0000' xc:'#00ff00' +append \) \
    \( -size 100x50 xc:'#0000ff' xc:'#ffff00' +append \) -append "$shown/pictures/blocks.png"
cat >"$shown/pictures/answer.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect width="50" height="100" fill="#ff00ff"/><rect x="50" width="50" height="100" fill="#00ffff"/>
</svg>
SVG

# --check, with no display: the pictures listed, the bad ones found at their lines, the
# verdict that the board opens the file all the same.
bad="$e2e_tmp/bad"
mkdir -p "$bad"
cp "$shown/pictures/blocks.png" "$bad/good.png"
head -c 60 "$shown/pictures/blocks.png" >"$bad/cut.png"
printf 'Q1 [good.png]\nA1 [nowhere.png]\nQ2 [../shown/pictures/blocks.png]\nA2 [cut.png]\n' >"$bad/tur"
out="$(cd "$bad" && env -u DISPLAY QT_QPA_PLATFORM= "$program" --check 2>&1)"
status=$?
[ "$status" = 0 ] || fail "--check refuses a file with bad pictures ($status): $out"
for wanted in "Картинки: 4." "строка 2: ответ на вопрос 1: картинка «nowhere.png» не найдена" \
    "строка 3: вопрос 2: картинка «../shown/pictures/blocks.png» лежит вне папки" \
    "строка 4: ответ на вопрос 2: картинка «cut.png» повреждена" "Итог: табло откроет этот файл."; do
    grep -qF "$wanted" <<<"$out" || fail "--check does not say: $wanted; it says: $out"
done
echo "ok: --check lists the pictures and finds the bad ones at their lines"

e2e_start_xvfb 1920x1080

# The colour of pixel X,Y of an image, as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# The box "W H X Y" around every pixel in which two images differ, or "none".
differing_box() {
    local box
    box="$(convert "$1" "$2" -compose difference -composite -threshold 0 -format '%@' info:)"
    case "$box" in 0x0+*) echo none ;; *) sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/' <<<"$box" ;; esac
}
# How many pixels of region WxH+X+Y of an image are near the colour given.
count_colour() {
    convert "$1" -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:int(mean*w*h)]' info:
}
near() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }

# Plays question 1 in folder $1, in mode $2 (window or full), into $shots/$3-*.png.
play() {
    local dir="$1" mode="$2" tag="$3" window
    e2e_start_board "$program" "$dir" "$e2e_tmp/$tag.log" || fail "the board did not open in $dir"
    window="$(e2e_wait_window "ТРИВИАДА")"
    if [ "$mode" = window ]; then
        # With no window manager the client area is at 181,85, under the menu bar.
        read -r _ wy _ _ < <(e2e_geometry "$window")
        menu=$((85 - wy))
    else
        xdotool key --window "$window" F11
        [ "$(e2e_wait_geometry "$window" "0 0 1920 1080" 10)" = "0 0 1920 1080" ] ||
            fail "full screen did not take the screen"
        sleep 0.5
    fi
    board_click 72 392
    sleep 2.5
    import -window root "$shots/$tag-countdown.png"
    # The countdown's end, however late a busy machine draws it.
    e2e_wait_answer shown 60 "$cx" "$cy" "$scale" || fail "ОТВЕТ did not show ($tag)"
    import -window root "$shots/$tag-gong.png"
    board_click 856 424
    sleep 0.6
    import -window root "$shots/$tag-answer.png"
    board_click 856 116
    sleep 0.6
    import -window root "$shots/$tag-judged.png"
    kill "$board_pid"
    wait "$board_pid" 2>/dev/null || true
}

menu=0
for mode in window full; do
    if [ "$mode" = window ]; then
        scale=1 cx=181 cy=85
    else
        # Full screen is the window manager's to give.
        e2e_start_openbox >/dev/null
        # Full screen: the menu bar on top, the board below it scaled to the height left.
        scale="$(awk -v m="$menu" 'BEGIN { print (1080 - m) / 616 }')"
        cx="$(awk -v s="$scale" 'BEGIN { print (1920 - 934 * s) / 2 }')" cy="$menu"
    fi
    board_click() {
        xdotool mousemove --sync "$(awk -v x="$1" -v s="$scale" -v o="$cx" 'BEGIN { printf "%d", o + x * s }')" \
            "$(awk -v y="$2" -v s="$scale" -v o="$cy" 'BEGIN { printf "%d", o + y * s }')" click 1
    }
    play "$plain" "$mode" "plain-$mode"
    play "$shown" "$mode" "shown-$mode"

    # The question's picture, 2:1, as tall as the picture area (328 at the designed size),
    # centred in it, left of the right-hand column and above the numbers.
    read -r w h x y < <(differing_box "$shots/plain-$mode-gong.png" "$shots/shown-$mode-gong.png")
    want_h="$(awk -v s="$scale" 'BEGIN { printf "%d", 328 * s + 0.5 }')"
    near "$h" "$want_h" || fail "$mode: the picture is $h high, not $want_h"
    near "$w" "$((2 * h))" 2 || fail "$mode: the picture is ${w}x$h, not 2:1"
    want_x="$(awk -v s="$scale" -v o="$cx" -v w="$w" 'BEGIN { printf "%d", o + 8 * s + (760 * s - w) / 2 + 0.5 }')"
    want_y="$(awk -v s="$scale" -v o="$cy" 'BEGIN { printf "%d", o + 8 * s + 0.5 }')"
    near "$x" "$want_x" || fail "$mode: the picture is at x $x, not $want_x"
    near "$y" "$want_y" || fail "$mode: the picture is at y $y, not $want_y"
    right_column="$(awk -v s="$scale" -v o="$cx" 'BEGIN { printf "%d", o + 776 * s }')"
    numbers="$(awk -v s="$scale" -v o="$cy" 'BEGIN { printf "%d", o + 344 * s }')"
    [ $((x + w)) -le "$right_column" ] || fail "$mode: the picture covers the right column"
    [ $((y + h)) -le "$numbers" ] || fail "$mode: the picture covers the numbers"
    q="$shots/shown-$mode-gong.png"
    [ "$(pixel "$q" $((x + w / 4)) $((y + h / 4)))" = "255,0,0" ] || fail "$mode: no red block"
    [ "$(pixel "$q" $((x + 3 * w / 4)) $((y + h / 4)))" = "0,255,0" ] || fail "$mode: no green block"
    [ "$(pixel "$q" $((x + w / 4)) $((y + 3 * h / 4)))" = "0,0,255" ] || fail "$mode: no blue block"
    [ "$(pixel "$q" $((x + 3 * w / 4)) $((y + 3 * h / 4)))" = "255,255,0" ] || fail "$mode: no yellow block"
    echo "ok: $mode: the question's picture ${w}x$h at $x,$y, the rest of the screen unchanged"

    # The countdown figure over the picture: red letters with a white rim, where only the
    # picture's red and green blocks would be.
    figure="$(awk -v s="$scale" -v ox="$cx" -v oy="$cy" 'BEGIN { printf "%dx%d+%d+%d", 145 * s, 153 * s, ox + 328 * s, oy + 56 * s }')"
    white="$(count_colour "$shots/shown-$mode-countdown.png" "$figure" '#ffffff')"
    [ "$white" -gt 100 ] || fail "$mode: no countdown figure over the picture ($white rim pixels)"
    echo "ok: $mode: the countdown figure is drawn over the picture ($white rim pixels)"

    # The answer's square picture takes the question's place.
    read -r w h x y < <(differing_box "$shots/plain-$mode-answer.png" "$shots/shown-$mode-answer.png")
    near "$h" "$want_h" || fail "$mode: the answer's picture is $h high, not $want_h"
    near "$w" "$h" 2 || fail "$mode: the answer's picture is ${w}x$h, not square"
    a="$shots/shown-$mode-answer.png"
    [ "$(pixel "$a" $((x + w / 4)) $((y + h / 2)))" = "255,0,255" ] || fail "$mode: no magenta half"
    [ "$(pixel "$a" $((x + 3 * w / 4)) $((y + h / 2)))" = "0,255,255" ] || fail "$mode: no cyan half"
    echo "ok: $mode: the answer's picture ${w}x$h at $x,$y follows ОТВЕТ"

    ae="$(compare -metric AE "$shots/plain-$mode-judged.png" "$shots/shown-$mode-judged.png" null: 2>&1 || true)"
    [ "$ae" = 0 ] || fail "$mode: after the judgment $ae pixels differ from the board without pictures"
    echo "ok: $mode: after the judgment the screen is the board without pictures"
done
