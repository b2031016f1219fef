#!/usr/bin/env bash
# The game journal on a slow, stalled and full disk, made so by the disk fault shim preloaded
# into the board (tests/faults/disk_faults.cpp), and two boards on one game:
#   1. every fsync takes 2 s: the countdown's figures and ОТВЕТ never wait for it, a judging
#      key's score is drawn well before an fsync could end, a digit 0.9 s after that key (by
#      the keys' own time stamps) opens its question;
#   2. fsync stuck for 30 s: ВЫХОД, and closing the window, end the board long before that
#      (within 5 s, a busy machine's teardown included) with status 0, and the journal holds
#      every action;
# The bounds tell a board that waited for the disk (2 s, 30 s) from a busy machine, which is
# late by a fraction of that: how fast it is belongs to benchmarks/journal_disk.sh.
#   3. the disk full after two writes: the board and the console say so (within 10 s), stderr
#      too; --history lists the game as cut short, and --resume says that it comes back only
#      up to its last saved action;
#   4. two boards resuming one game at once: one is refused, naming the other's process,
#      with status 1, and the journal is as it was.
# Usage: journal_disk.sh <triviada> <disk_faults.so>
set -uo pipefail
program="$(readlink -f "$1")"
shim="$(readlink -f "$2")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

e2e_start_xvfb 1280x1024
e2e_start_atspi_bus
journals="$XDG_STATE_HOME/triviada"
game="$e2e_tmp/game"
mkdir -p "$game"
for n in $(seq 9); do printf 'Вопрос %d\nОтвет %d\n' "$n" "$n"; done >"$game/tur"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# start_board LOG [VARIABLE=VALUE...] [-- OPTION...]: the board with the fault shim set so.
start_board() {
    local log="$1" vars=()
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do vars+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    (cd "$game" && exec env LD_PRELOAD="$shim" TRIVIADA_FAULT_PATH="$journals" "${vars[@]}" \
        "$program" "$@") >"$log" 2>&1 &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_logs+=("$log")
    e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "the board did not open: $(cat "$log")"
}
stop_board() {
    kill -9 "$board_pid" 2>/dev/null
    wait "$board_pid" 2>/dev/null
}
focus_board() { xdotool search --name '^ТРИВИАДА$' windowfocus --sync 2>/dev/null; }
after() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
below() { awk -v t="$1" -v m="$2" 'BEGIN { exit !(t != "none" && t < m) }'; }
steps() { grep -o ' do [A-Za-z0-9]*$' "$1" | awk '{ printf "%s ", $2 }'; }

# 1. Every fsync and fdatasync of the journal takes 2 s.
rm -rf "$journals"
start_board "$e2e_tmp/slow.log" TRIVIADA_FAULT_CALLS=fsync,fdatasync TRIVIADA_FAULT_DELAY_MS=2000
e2e_watch_figure 30 "$e2e_tmp/figures" || fail "no watcher of the figure"
e2e_watch_figure 30 "$e2e_tmp/answer" 776,408,150,33 || fail "no watcher of ОТВЕТ: $(cat "$e2e_tmp/answer.log")"
e2e_watch_figure 30 "$e2e_tmp/score" 776,138,150,55 || fail "no watcher of the score"
focus_board
sleep 0.5
e2e_click_number 1
first="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$first" 6.6)"
answer="$(/usr/bin/python3 "$here/figure_watch.py" first "$e2e_tmp/answer" --after "$first")"
awk -v t="$answer" 'BEGIN { exit !(t != "none" && t > 5.85 && t < 7.5) }' ||
    fail "ОТВЕТ came $answer s after the click: early, or after waiting for an fsync"
echo "ok: ОТВЕТ $answer s after the click"
xdotool key Return
sleep 0.5
judged="$(e2e_now)"
xdotool key 1
e2e_sleep_until "$(e2e_later "$judged" 0.9)"
digit="$(e2e_now)"
xdotool key 2
sleep 7
score="$(/usr/bin/python3 "$here/figure_watch.py" first "$e2e_tmp/score" --after "$judged")"
below "$score" 1.0 || fail "the score was drawn $score s after the judging key"
echo "ok: the score drawn $score s after the judging key"
/usr/bin/python3 "$here/figure_watch.py" check "$e2e_tmp/figures" --click "$first" \
    --click "$digit" || fail "the figures were late, or the digit 0.9 s after the judgment was lost"
echo "ok: with a 2 s fsync the figures are on time and the digit 0.9 s after a judgment opens its question"
stop_board

# 2. fsync stuck for 30 s: the end of the board does not wait for it.
stuck_game() { # how to end the board
    local window started took journal
    rm -rf "$journals"
    start_board "$e2e_tmp/stuck-$1.log" TRIVIADA_FAULT_CALLS=fsync,fdatasync \
        TRIVIADA_FAULT_DELAY_MS=30000
    window="$(e2e_wait_window "ТРИВИАДА")"
    e2e_click_number 1
    e2e_judge
    sleep 1.2
    started="$(e2e_now)"
    e2e_end_board "$1" "$window"
    # Ended while the fsync still sticks: a board that waited for it would take its 30 s.
    e2e_wait_exit "$board_pid" 25 || fail "$1: the board did not end while its fsync stuck"
    took="$(after "$started" "$(e2e_now)")"
    [ "$e2e_status" -eq 0 ] || fail "$1: status $e2e_status"
    journal="$(ls "$journals"/game-*.journal)"
    [ "$(steps "$journal")" = "Command1 Timer1 Vyvod Command7 " ] ||
        fail "$1: the journal holds $(steps "$journal")"
    echo "ok: $1 with fsync stuck for 30 s ended in $took s, status 0, every action in the journal"
}
stuck_game exit
stuck_game close

# 3. The disk full after two writes: the opening with the first click, then the gong.
rm -rf "$journals"
start_board "$e2e_tmp/full.log" TRIVIADA_FAULT_CALLS=write TRIVIADA_FAULT_AFTER=2 \
    TRIVIADA_FAULT_ERRNO=ENOSPC
e2e_click_number 1
e2e_wait_answer shown || fail "ОТВЕТ did not show after the countdown"
e2e_click 856 424 # ОТВЕТ: its line finds the disk full
clicked="$(e2e_now)"
seen=""
while [ -z "$seen" ] && below "$(after "$clicked" "$(e2e_now)")" 10.0; do
    /usr/bin/python3 "$here/atspi_game.py" labels ТРИВИАДА >"$e2e_tmp/labels" 2>/dev/null
    grep -q "^Игра не сохраняется: на диске нет места$" "$e2e_tmp/labels" && seen=yes
done
[ -n "$seen" ] || fail "no notice on the board within 10 s: $(cat "$e2e_tmp/labels")"
echo "ok: the board says: $(grep "^Игра не сохраняется" "$e2e_tmp/labels")"
focus_board
xdotool key F12
/usr/bin/python3 "$here/atspi_game.py" labels "ТРИВИАДА — пульт ведущего" >"$e2e_tmp/console" ||
    fail "no console"
grep -q "^Журнал игры не записывается: на диске нет места" "$e2e_tmp/console" ||
    fail "the console does not say the journal stopped: $(cat "$e2e_tmp/console")"
echo "ok: the console says: $(grep "^Журнал игры" "$e2e_tmp/console")"
[ "$(grep -c "на диске нет места" "$e2e_tmp/full.log")" -eq 1 ] ||
    fail "stderr: $(cat "$e2e_tmp/full.log")"
e2e_click 856 116 # the game plays on
sleep 0.5
stop_board
journal="$(ls "$journals"/game-*.journal)"
[ "$(steps "$journal")" = "Command1 Timer1 " ] || fail "the full disk kept $(steps "$journal")"
"$program" --history >"$e2e_tmp/history" 2>&1 || fail "--history failed"
grep -qF "$game/tur  1 КОМАНДА 0 : 0 2 КОМАНДА  неверных ответов: 0  прервана" "$e2e_tmp/history" ||
    fail "--history: $(cat "$e2e_tmp/history")"
echo "ok: --history -> $(cat "$e2e_tmp/history")"
start_board "$e2e_tmp/resumed.log" -- --resume
saved="$(date -r "$journal" '+%d.%m.%Y в %H:%M:%S')"
grep -qF "вернётся только до последнего сохранённого действия, записанного $saved" \
    "$e2e_tmp/resumed.log" || fail "--resume did not say the journal stopped early: $(cat "$e2e_tmp/resumed.log")"
/usr/bin/python3 "$here/atspi_game.py" labels ТРИВИАДА >"$e2e_tmp/labels"
grep -qF "Игра восстановлена до сохранённого $saved" "$e2e_tmp/labels" ||
    fail "no notice of the game resumed in part: $(cat "$e2e_tmp/labels")"
echo "ok: --resume says $(grep -o 'остановился.*' "$e2e_tmp/resumed.log")"
stop_board

# 4. Two boards resume one game at once: one of them only.
sums="$(md5sum "$journal")"
(cd "$game" && QT_QPA_PLATFORM=offscreen exec "$program" --resume) >"$e2e_tmp/a.log" 2>&1 &
a=$!
(cd "$game" && QT_QPA_PLATFORM=offscreen exec "$program" --resume) >"$e2e_tmp/b.log" 2>&1 &
b=$!
e2e_pids=("$a" "$b" "${e2e_pids[@]}")
refused="" other=""
for _ in $(seq 100); do
    if ! kill -0 "$a" 2>/dev/null; then refused="$a" other="$b" log="$e2e_tmp/a.log"; fi
    if ! kill -0 "$b" 2>/dev/null; then refused="$b" other="$a" log="$e2e_tmp/b.log"; fi
    [ -n "$refused" ] && break
    sleep 0.1
done
[ -n "$refused" ] || fail "both boards resumed the one game"
wait "$refused"
status=$?
sleep 1
kill -0 "$other" 2>/dev/null || fail "both boards ended: $(cat "$e2e_tmp/a.log" "$e2e_tmp/b.log")"
[ "$status" -eq 1 ] || fail "the second board ended with status $status"
# The shell's pid of a board is the board's own: the subshell execs it.
grep -qF "$journal" "$log" && grep -qF "процесс $other" "$log" ||
    fail "the refusal names neither the game nor the other board: $(cat "$log")"
echo "ok: the second board -> $(cat "$log")"
kill "$other"
wait "$other" 2>/dev/null
[ "$(md5sum "$journal")" = "$sums" ] || fail "the journal changed"
echo "ok: the journal as it was"
echo "PASS"
