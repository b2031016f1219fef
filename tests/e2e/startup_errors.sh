#!/usr/bin/env bash
# The built program on bad question files, and the exit command: a bad "tur" gives a clear
# message and exit status 1 without ever showing the board; "ВЫХОД" ends a running game.
set -uo pipefail
program="$(readlink -f "$1")"
source "$(dirname "$0")/lib.sh"

# Without a screen: the message on standard error, exit status 1.
check_error() {
    local what="$1" expected="$2" dir="$e2e_tmp/$1"
    mkdir -p "$dir"
    case "$what" in
    missing) ;;
    odd) printf 'q1\r\na1\r\nq2\r\n' >"$dir/tur" ;;
    long) for n in $(seq 201); do echo "line $n"; done >"$dir/tur" ;;
    folder) mkdir "$dir/tur" ;;
    esac
    local status
    (cd "$dir" && QT_QPA_PLATFORM=offscreen timeout 20 "$program" 2>"$dir/err" >/dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
    grep -qF "$dir/tur" "$dir/err" || fail "$what: message does not name $dir/tur: $(cat "$dir/err")"
    grep -qF "$expected" "$dir/err" || fail "$what: message lacks '$expected': $(cat "$dir/err")"
    echo "ok: $what -> $(cat "$dir/err")"
}
check_error missing "Не найден файл вопросов"
check_error odd "нечётное число строк: 3"
check_error long "строка 201"
check_error folder "не обычный файл"

e2e_start_xvfb

# With a screen: a message box, and no board window.
mkdir -p "$e2e_tmp/boxed"
(cd "$e2e_tmp/boxed" && exec "$program" 2>"$e2e_tmp/boxed/err") &
pid=$!
box="$(e2e_wait_window "ТРИВИАДА: ошибка" 20)" || fail "no message box appeared"
if xdotool search --name '^ТРИВИАДА$' >/dev/null 2>&1; then
    fail "the board window opened although the file is missing"
fi
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
e2e_wait_exit "$pid" 10 || fail "the program did not end after the message box"
[ "$e2e_status" -eq 1 ] || fail "message box run: exit status $e2e_status, not 1"
grep -qF "Не найден файл вопросов" "$e2e_tmp/boxed/err" || fail "no message on standard error"
echo "ok: message box shown, no board, exit status 1"

# The exit command ends the program at once, also during a countdown.
mkdir -p "$e2e_tmp/game"
printf 'Вопрос\nОтвет\n' >"$e2e_tmp/game/tur"
(cd "$e2e_tmp/game" && exec "$program" 2>/dev/null) &
pid=$!
board="$(e2e_wait_window "ТРИВИАДА" 20)" || fail "the board did not open"
sleep 0.5
# Number "1", then the menu command just above the client area's top-left corner.
xdotool mousemove 253 477 click 1
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the board ended by itself"
xdotool mousemove 205 75 click 1
e2e_wait_exit "$pid" 5 || fail "ВЫХОД did not end the program"
[ "$e2e_status" -eq 0 ] || fail "ВЫХОД: exit status $e2e_status, not 0"
echo "ok: ВЫХОД during a countdown ends the program with status 0"

# Closing the window ends the program the same way.
(cd "$e2e_tmp/game" && exec "$program" 2>/dev/null) &
pid=$!
board="$(e2e_wait_window "ТРИВИАДА" 20)" || fail "the board did not open again"
sleep 0.5
/usr/bin/python3 "$(dirname "$0")/close_window.py" "$board" || fail "could not ask the window to close"
e2e_wait_exit "$pid" 5 || fail "closing the window did not end the program"
[ "$e2e_status" -eq 0 ] || fail "closing the window: exit status $e2e_status, not 0"
echo "ok: closing the window ends the program with status 0"
