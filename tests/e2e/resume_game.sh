#!/usr/bin/env bash
# A game cut off by kill -9 and carried on with --resume: once in the middle of a countdown,
# once right after a judgment and once after an undo. Each time every control of the resumed
# board, read through AT-SPI, is what it was before the kill; a countdown that was running
# starts again from its beginning. Then the refusals of --resume (nothing to carry on, the
# question file changed), --history after a finished game, and a state folder that cannot be
# written: the game plays on and says so once.
# Usage: resume_game.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

e2e_start_xvfb 1280x1024
e2e_start_atspi_bus
journals="$XDG_STATE_HOME/triviada" # lib.sh gives the test a state folder of its own
game="$e2e_tmp/game"
mkdir -p "$game"
for n in $(seq 9); do printf 'Вопрос %d\nОтвет %d\n' "$n" "$n"; done >"$game/tur"

board_pid=""
start_board() { # [option]
    (cd "$game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" "$@" \
        >>"$e2e_tmp/board.log" 2>&1) &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "the board did not open: $(cat "$e2e_tmp/board.log")"
}
kill_board() {
    kill -9 "$board_pid"
    wait "$board_pid" 2>/dev/null
}
atspi() { /usr/bin/python3 "$here/atspi_game.py" "$@" || fail "$1 $2: board log: $(cat "$e2e_tmp/board.log")"; }
figure="328,56,145,153" # the countdown figure, which starts again on resume

# Killed in the middle of a countdown.
start_board
atspi press 3 ОТВЕТ "1 КОМАНДА" 5 ОТВЕТ НЕВЕРНО 2
atspi figure 3
atspi dump "$e2e_tmp/counting"
kill_board
grep -q "button ОТВЕТ	hidden" "$e2e_tmp/counting" || fail "the countdown ended before the kill"
echo "ok: killed in the countdown of question 2"
started="$EPOCHREALTIME"
start_board --resume
atspi same "$e2e_tmp/counting" except "$figure"
atspi countdown 2
took="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')"
awk -v t="$took" 'BEGIN { exit !(t >= 5) }' || fail "the answer came $took s after the resume: the countdown did not start again"
echo "ok: resumed with every control as before the kill; the countdown started again ($took s)"

# Killed right after a judgment: its score seen on the board is never lost.
atspi press ОТВЕТ "2 КОМАНДА"
atspi dump "$e2e_tmp/judged"
kill_board
start_board --resume
atspi same "$e2e_tmp/judged"
echo "ok: a judgment seen before the kill is there after it"

# An undo (Ctrl+Z) is kept too.
xdotool search --name '^ТРИВИАДА$' windowfocus --sync 2>/dev/null
xdotool key ctrl+z
atspi dump "$e2e_tmp/undone"
grep -q "label .*Отменено: 2 КОМАНДА" "$e2e_tmp/undone" || fail "no notice of the undo: $(cat "$e2e_tmp/undone")"
grep -q "button 2 КОМАНДА	showing enabled" "$e2e_tmp/undone" || fail "the judges are not open again"
kill_board
start_board --resume
notice="$(grep -o 'label [0-9,]*	Отменено' "$e2e_tmp/undone" | cut -f1 | cut -d' ' -f2)"
atspi same "$e2e_tmp/undone" except "$notice"
echo "ok: the undone judgment stays undone after a kill"
kill_board

# --resume with nothing to carry on, and with a question file changed since: a message that
# names the file and the journal, status 1, and the journals as they were.
refuse() { # what expected
    local status
    (cd "$game" && QT_QPA_PLATFORM=offscreen "$program" --resume >/dev/null 2>"$e2e_tmp/refusal")
    status=$?
    [ "$status" -eq 1 ] || fail "$1: --resume ended with status $status, not 1"
    grep -qF "$game/tur" "$e2e_tmp/refusal" || fail "$1: the message names no $game/tur: $(cat "$e2e_tmp/refusal")"
    grep -qF "$2" "$e2e_tmp/refusal" || fail "$1: the message lacks '$2': $(cat "$e2e_tmp/refusal")"
    echo "ok: $1 -> $(cat "$e2e_tmp/refusal")"
}
journal="$(ls "$journals"/game-*.journal)"
[ "$(echo "$journal" | wc -l)" -eq 1 ] || fail "expected one journal, found: $journal"
sums="$(md5sum "$journal")"
printf 'Вопрос 1 изменён\nОтвет 1\n' >"$game/tur.new"
tail -n +3 "$game/tur" >>"$game/tur.new"
mv "$game/tur" "$game/tur.old" && mv "$game/tur.new" "$game/tur"
refuse "the file changed" "изменился"
grep -qF "$journal" "$e2e_tmp/refusal" || fail "the message names no journal: $(cat "$e2e_tmp/refusal")"
mv "$game/tur.old" "$game/tur"
mv "$journal" "$journal.kept"
refuse "nothing to carry on" "нет прерванной игры"
grep -qF "$journals" "$e2e_tmp/refusal" || fail "the message names no journal folder"
mv "$journal.kept" "$journal"
[ "$(md5sum "$journal")" = "$sums" ] || fail "a refused --resume changed the journal"

# A finished game in --history, newest first.
one="$e2e_tmp/one"
mkdir -p "$one"
printf 'Один вопрос\nОдин ответ\n' >"$one/tur"
(cd "$one" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" >>"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "the one-question board did not open"
atspi press 1 ОТВЕТ НЕВЕРНО ИТОГИ
kill_board
"$program" --history >"$e2e_tmp/history" 2>"$e2e_tmp/history.err" || fail "--history failed"
[ "$(wc -l <"$e2e_tmp/history")" -eq 1 ] || fail "--history: $(cat "$e2e_tmp/history")"
grep -qE "^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}  $one/tur  1 КОМАНДА 0 : 0 2 КОМАНДА  неверных ответов: 1\$" \
    "$e2e_tmp/history" || fail "--history: $(cat "$e2e_tmp/history")"
echo "ok: --history -> $(cat "$e2e_tmp/history")"

# A state folder that cannot be written: the board plays on and says so once, on stderr.
XDG_STATE_HOME="$e2e_tmp/state-is-a-file"
touch "$XDG_STATE_HOME"
: >"$e2e_tmp/board.log"
start_board
atspi press 4 ОТВЕТ "1 КОМАНДА" 6
atspi countdown 3
atspi press ОТВЕТ "2 КОМАНДА"
kill -0 "$board_pid" 2>/dev/null || fail "the board ended without a journal"
count="$(grep -c "эта игра не будет сохранена" "$e2e_tmp/board.log")"
[ "$count" -eq 1 ] || fail "said $count times that the game is not saved: $(cat "$e2e_tmp/board.log")"
echo "ok: without a journal the game plays on: $(grep "не будет сохранена" "$e2e_tmp/board.log")"
echo "PASS"
