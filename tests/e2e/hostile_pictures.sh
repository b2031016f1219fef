#!/usr/bin/env bash
# The hostile and heavy pictures of hostile_pictures.py, each named by a question file, on the
# real board under Xvfb, driven and read through AT-SPI. For each picture:
#   - the board opens and plays the question that names it, and ВЫХОД, chosen then (the
#     picture still being decoded where that takes long, its process stopped), ends the board
#     and every process it started (the time from the click to the end is printed);
#   - a game played past that question and ended carries on with --resume: every control as
#     it was, and the next question opens; one such game is played through its first round,
#     the picture named again in the second;
#   - --check gives its verdict (status 0 or 1, never a signal) and names the picture's fault;
#   - the board's own peak memory (VmHWM) stays within memory_limit_mb, whatever the picture
#     asks for.
# A picture still being written when its round starts is shown once its file is whole.
# Usage: hostile_pictures.sh <triviada> [NAME...]   (the pictures named, all by default)
set -uo pipefail
program="$(readlink -f "$1")"
shift
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

# The board showing a small picture at 1280 x 1024 peaks near 50 MB. A picture decoded inside
# the board's own process at its claimed size would take from 256 MB (8000 x 8000) to 3.4 GB
# (30000 x 30000).
memory_limit_mb=150
# How long ВЫХОД and --check may take before the test calls them hung: time-outs for a state,
# not figures (the figures are printed).
exit_timeout_s=5
check_timeout_s=120
# The game played through its first round, its picture named again in the second.
whole_round=use_chain

e2e_start_xvfb 1280x1024
e2e_start_atspi_bus
pictures="$e2e_tmp/pictures"
/usr/bin/python3 "$here/hostile_pictures.py" make "$pictures" "$@" >"$e2e_tmp/table" ||
    fail "the pictures could not be made"
echo "ok: pictures made in $pictures: $(cut -f1 "$e2e_tmp/table" | xargs)"

atspi() { /usr/bin/python3 "$here/atspi_game.py" "$@" || fail "$name: $1 $2: board log: $(tail -n 20 "$log")"; }

board_pid=""
start_board() { # [option]
    (cd "$game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" "$@" >>"$log" 2>&1) &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "$name: the board did not open: $(tail -n 20 "$log")"
}

# Whether process $1 is gone: ended, or a zombie that no one has reaped yet.
gone() {
    local state
    state="$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

# Waits until process $2 is gone, for at most exit_timeout_s from the time $1.
until_gone() {
    local deadline
    deadline="$(awk -v a="$1" -v d="$exit_timeout_s" 'BEGIN { printf "%.3f", a + d }')"
    until gone "$2"; do
        awk -v n="$EPOCHREALTIME" -v d="$deadline" 'BEGIN { exit !(n > d) }' && return 1
        sleep 0.02
    done
}

# The board's peak memory in MB: it must be alive and within the limit.
board_memory() {
    local kb
    kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$board_pid/status" 2>/dev/null)"
    [ -n "$kb" ] || fail "$name: the board died ($1): $(tail -n 20 "$log")"
    mb=$((kb / 1024))
    [ "$mb" -le "$memory_limit_mb" ] || fail "$name: the board peaked at $mb MB ($1), over $memory_limit_mb MB"
}

# ВЫХОД, chosen on the menu bar: the board and every process below it end, at once.
exit_board() { # when
    local children started took status
    board_memory "$1"
    children="$(descendants "$board_pid" | xargs)"
    # The board's processes still at work are stopped: such a process can end only by being
    # killed, and a board that waited for one would never end.
    for child in $children; do
        kill -STOP "$child" 2>/dev/null && e2e_pids+=("$child")
    done
    # The pointer is brought onto ВЫХОД from elsewhere, for xdotool to see it arrive.
    xdotool mousemove 0 0 mousemove --sync 205 75
    started="$EPOCHREALTIME"
    xdotool click 1
    until_gone "$started" "$board_pid" || fail "$name: the board did not end on ВЫХОД $1"
    took="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')"
    wait "$board_pid"
    status=$?
    [ "$status" -eq 0 ] || fail "$name: the board ended with status $status on ВЫХОД $1: $(tail -n 20 "$log")"
    for child in $children; do
        until_gone "$started" "$child" ||
            fail "$name: process $child ($(tr '\0' ' ' <"/proc/$child/cmdline")) of the board outlived it"
    done
    echo "ok: $name: ВЫХОД $1 ended the board in $took s, ${children:+its processes $children stopped and ended too, }peak $mb MB"
}

# The question file: the picture named by question 1 and again by question 8, in the second
# round; the heavy PNG by all 200 lines.
write_questions() { # file
    local n
    if [ "$name" = heavy_png ]; then
        for n in $(seq 100); do printf 'Вопрос %d [%s]\nОтвет %d [%s]\n' "$n" "$1" "$n" "$1"; done
        return
    fi
    for n in $(seq 8); do
        case "$n" in 1 | 8) printf 'Вопрос %d [%s]\nОтвет %d\n' "$n" "$1" "$n" ;;
        *) printf 'Вопрос %d\nОтвет %d\n' "$n" "$n" ;; esac
    done
}

# --check in the game's folder, with no display: a verdict, and for a picture that cannot be
# shown its finding at line 1, in words that say why.
check_file() { # file what words
    local out status started took
    started="$EPOCHREALTIME"
    out="$(cd "$game" && env -u DISPLAY QT_QPA_PLATFORM= timeout -s KILL "$check_timeout_s" \
        "$program" --check 2>&1)"
    status=$?
    took="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')"
    [ "$status" -eq 0 ] || [ "$status" -eq 1 ] ||
        fail "$name: --check ended with status $status, no verdict: $(tail -n 5 <<<"$out")"
    grep -q '^Итог: ' <<<"$out" || fail "$name: --check gave no verdict: $(tail -n 5 <<<"$out")"
    local finding
    # A finding names the picture in «»: "картинка «NAME» повреждена", "не удалось показать
    # картинку: «NAME», ...".
    finding="$(grep -m1 -E "^  строка 1: вопрос 1: .*«$1»" <<<"$out")"
    case "$2" in
    finding)
        [ -n "$finding" ] || fail "$name: --check finds nothing wrong with $1: $out"
        grep -qF "$3" <<<"$finding" || fail "$name: --check does not say «$3» of $1: $finding"
        ;;
    verdict)
        # Every line naming the picture is listed, shown at its size or not shown.
        local lines named
        lines="$(grep -cF "[$1]" "$game/tur")"
        named="$(grep -cE "^  строка [0-9]+: $1 \\(" <<<"$out")"
        [ "$named" -eq "$lines" ] || fail "$name: --check speaks of $named of the $lines lines naming $1: $out"
        finding="${finding:-$(grep -m1 -F "строка 1: $1" <<<"$out")}"
        ;;
    esac
    echo "ok: $name: --check in $took s, status $status: ${finding#"${finding%%[! ]*}"}"
}

# Plays question 1 with the picture, ends the board, carries the game on with --resume and
# opens the next question.
play_and_resume() {
    local steps=(1 ОТВЕТ "1 КОМАНДА") next=2 n
    if [ "$name" = "$whole_round" ]; then
        for n in 2 3 4 5 6 7; do steps+=("$n" ОТВЕТ НЕВЕРНО); done
        next=(СЛЕДУЮЩИЙ\ ТУР 1)
    fi
    start_board
    atspi press "${steps[@]}"
    board_memory "after the judgments"
    atspi dump "$game/judged"
    exit_board "after the judgments"
    start_board --resume
    atspi same "$game/judged"
    atspi press "${next[@]}"
    exit_board "in the resumed game"
    echo "ok: $name: the game carried on with --resume and opened ${next[*]}"
}

# The screen's colour at X,Y of the board's client area, as "r,g,b".
board_pixel() {
    import -window root -crop "1x1+$((e2e_ox + $1))+$((e2e_oy + $2))" -depth 8 rgb:- 2>/dev/null |
        od -An -tu1 | awk '{ print $1 "," $2 "," $3 }'
}
# Whether the question's picture, all green, fills its place: near its top left and its
# bottom right (a picture 2:1 in the place of 760 x 328 at 8,8 spans x 60 to 716).
picture_green() {
    [ "$(board_pixel 100 20)" = "0,255,0" ] && [ "$(board_pixel 680 320)" = "0,255,0" ] && echo yes
}

# A picture written in two halves: the first when the round starts, the rest once its question
# has been played; the next question naming it shows it whole.
grown() { # file words
    local whole="$pictures/$1" half
    half=$(($(stat -c %s "$whole") / 2))
    { for n in 1 2; do printf 'Вопрос %d [%s]\nОтвет %d\n' "$n" "$1" "$n"; done; } >"$game/tur"
    head -c "$half" "$whole" >"$game/$1"
    check_file "$1" finding "$2"
    start_board
    atspi press 1 ОТВЕТ
    board_memory "with the picture half written"
    tail -c +$((half + 1)) "$whole" >>"$game/$1"
    cmp -s "$whole" "$game/$1" || fail "$name: the picture was not written whole"
    atspi press "1 КОМАНДА" 2
    [ "$(e2e_wait_output yes 10 picture_green)" = yes ] ||
        fail "$name: the picture written whole is not shown on the next question"
    echo "ok: $name: the picture written whole since its round started is shown"
    exit_board "with the grown picture shown"
}

while IFS=$'\t' read -r name file what words; do
    game="$e2e_tmp/games/$name" log="$e2e_tmp/games/$name.log"
    mkdir -p "$game"
    e2e_logs+=("$log")
    cp "$pictures"/beside.* "$game/"
    if [ "$what" = grown ]; then
        grown "$file" "$words"
        continue
    fi
    cp "$pictures/$file" "$game/"
    write_questions "$file" >"$game/tur"
    check_file "$file" "$what" "$words"
    start_board
    atspi press 1
    exit_board "with question 1 open"
    play_and_resume
done <"$e2e_tmp/table"
echo "ok: every picture played, ended, carried on and checked"
