#!/usr/bin/env bash
# A host's references to pictures, in every form a host writes them, on the board under its own
# X server: each question strip, read through AT-SPI, holds the question without its reference;
# a sign with a transparent background is drawn on its card as ImageMagick draws it on white;
# --check says which file a name typed in another case found and what to do about the rest.
# Usage: picture_references.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

game="$e2e_tmp/game" shots="$e2e_tmp/shots"
mkdir -p "$game/znaki" "$shots"
# A no-entry sign: a red disc with a white bar, clear around it.
convert -size 200x200 xc:none -fill '#d00000' -draw 'circle 100,100 100,4' \
    -fill white -draw 'rectangle 40,85 160,115' "$game/znaki/stop.png"
convert "$game/znaki/stop.png" "$game/znaki/stop.gif"
convert -size 120x90 xc:'#2060c0' "$game/DSC_0012.JPG"
# The sign as large as the picture area is high, on a white card.
convert "$game/znaki/stop.png" -resize 328x328 -background white -flatten "$e2e_tmp/stop-card.png"
{
    printf 'Что означает этот знак? [ znaki/stop.png ]\r\nВъезд запрещён\r\n'
    printf 'А этот? ["znaki\\stop.png"]\r\nТоже он\r\n'
    printf 'Какой это знак? [znaki/stop.gif]\r\nОн же\r\n'
    printf 'Что на фото? [dsc_0012.jpg]\r\nНебо\r\n'
    printf "Что в ролике? ['ролик.mp4']\r\nПереход\r\n"
    printf 'Какой знак? [5-19-perehod.svg]\r\nПешеходный переход\r\n'
    printf 'Где рисунок? [см. рисунок]\r\nВ учебнике\r\n'
} >"$game/tur"

out="$(cd "$game" && env -u DISPLAY QT_QPA_PLATFORM= "$program" --check 2>&1)"
for wanted in "строка 7: вопрос 4: картинка «dsc_0012.jpg» взята из файла «DSC_0012.JPG»" \
    "Переименуйте файл в «dsc_0012.jpg»" \
    "строка 9: вопрос 5: «ролик.mp4» — не картинка, которую табло показывает" \
    "Сохраните картинку, кадр видео или страницу документа как PNG" \
    "строка 11: вопрос 6: картинка «5-19-perehod.svg» не найдена" \
    "Итог: табло откроет этот файл."; do
    grep -qF "$wanted" <<<"$out" || fail "--check does not say: $wanted; it says: $out"
done
grep -qF "см. рисунок" <<<"$out" && fail "--check takes [см. рисунок] for a picture: $out"
echo "ok: --check names the file found in another case and says what to do about the rest"

e2e_start_xvfb 1280x1024
e2e_start_atspi_bus
(cd "$game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "the board did not open: $(cat "$e2e_tmp/board.log")"

/usr/bin/python3 "$here/picture_references.py" "$shots" \
    "Что означает этот знак?|stop|$e2e_tmp/stop-card.png" \
    "А этот?|stop" \
    "Какой это знак?|stop" \
    "Что на фото?|dsc_0012" \
    "Что в ролике?|mp4" \
    "Какой знак?|perehod" \
    "Где рисунок? [см. рисунок]|" ||
    fail "the board shows a reference; board log: $(cat "$e2e_tmp/board.log")"
kill -0 "$board_pid" 2>/dev/null || fail "the board ended while being read"
echo "PASS"
