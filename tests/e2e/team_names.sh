#!/usr/bin/env bash
# The teams' names the host set beside the question file, on a real X server under Openbox:
# read through AT-SPI on the judge buttons at the designed size and full screen (F11) on a
# 1920x1080 screen, a 30-letter name among them, each drawn on its button in more than one line
# of text (looked at on a screenshot); then a game played through to the winner's line.
# Usage: team_names.sh <triviada> [folder for the screenshots]
set -uo pipefail
program="$(readlink -f "$1")"
shots="${2:-}"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

long="Юные инспекторы движения школы"
short="Зебра"
[ "$(printf '%s' "$long" | wc -m)" -eq 30 ] || fail "the long name is not 30 letters"

e2e_start_xvfb 1920x1080
e2e_start_atspi_bus
e2e_start_openbox
[ -n "$shots" ] || shots="$e2e_tmp"
mkdir -p "$shots"

mkdir -p "$e2e_tmp/game"
printf 'Какой знак ставят перед пешеходным переходом?\nПешеходный переход\n' >"$e2e_tmp/game/tur"
printf 'команда 1 = %s\nкоманда 2 = %s\nбаллы 1 = 2\n' "$long" "$short" \
    >"$e2e_tmp/game/tur.настройки"
(cd "$e2e_tmp/game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" \
    >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
board="$(e2e_wait_window "ТРИВИАДА" 30)" || fail "the board did not open: $(cat "$e2e_tmp/board.log")"

# The lines of dark text inside the rectangle X Y W H of the screenshot $1: bands of rows with
# dark pixels, parted by rows with none.
text_lines() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" -colorspace Gray -depth 8 txt:- |
        /usr/bin/python3 -c '
import re, sys
dark = set()
for line in sys.stdin:
    found = re.match(r"(\d+),(\d+):.*#([0-9A-Fa-f]{2})", line)
    if found and int(found.group(3), 16) < 200:
        dark.add(int(found.group(2)))
rows = sorted(dark)
print(sum(1 for n, y in enumerate(rows) if n == 0 or rows[n - 1] != y - 1))'
}

# The names on the buttons at scale $1, each in $2 lines at least on screenshot $3.
check_names() {
    local scale="$1" least="$2" shot="$3" places x y w h lines
    places="$(/usr/bin/python3 "$here/team_names.py" buttons "$long" "$short" "$scale")" ||
        fail "the names are not on the judge buttons; board log: $(cat "$e2e_tmp/board.log")"
    sleep 0.5
    import -window root "$shot" || fail "no screenshot"
    read -r x y w h <<<"$(grep -E "^[0-9]+ [0-9]+ [0-9]+ [0-9]+$" <<<"$places" | head -n1)"
    # Inside the frame the style draws: the text alone.
    lines="$(text_lines "$shot" $((x + 4)) $((y + 4)) $((w - 8)) $((h - 8)))"
    [ "$lines" -ge "$least" ] || fail "the 30-letter name is drawn in $lines lines at scale $scale"
    echo "ok: the 30-letter name in $lines lines on its button at scale $scale ($shot)"
}

check_names 1 2 "$shots/team-names-window.png"

xdotool windowactivate --sync "$board" 2>/dev/null || xdotool windowfocus --sync "$board"
xdotool key F11
full="$(e2e_wait_geometry "$board" "0 0 1920 1080" 10)"
[ "$full" = "0 0 1920 1080" ] || fail "after F11 the board is at $full"
check_names full 2 "$shots/team-names-full.png"

/usr/bin/python3 "$here/team_names.py" play "$long" \
    "Результат- 2 : 0. Победила команда «$long»" ||
    fail "the game did not end with the winner named; board log: $(cat "$e2e_tmp/board.log")"
import -window root "$shots/team-names-result.png" || fail "no screenshot"
kill -0 "$board_pid" 2>/dev/null || fail "the board ended while being read"
echo "PASS"
