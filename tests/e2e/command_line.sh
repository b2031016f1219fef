#!/usr/bin/env bash
# The program's command line, started for real: --help and --version print and exit 0
# without a display (a window system the program tried to reach would make it fail), --check
# needs no display either, an unknown option gets one line on standard error and status 2
# and no board, and with no argument the board opens as always: its window mapped and drawn.
# Usage: command_line.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
source "$(dirname "$0")/lib.sh"

export DBUS_SESSION_BUS_ADDRESS="disabled:"
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$e2e_tmp/game"
printf 'Вопрос\nОтвет\n' >"$e2e_tmp/game/tur"
cd "$e2e_tmp/game" || exit 1

# An X display that does not exist: any window, even a message box, would fail to open.
no_display() { env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:97 "$@"; }

# Runs the program with arguments; sets status, and out and err to its output.
run() {
    no_display timeout 20 "$program" "$@" >"$e2e_tmp/out" 2>"$e2e_tmp/err"
    status=$?
    out="$(cat "$e2e_tmp/out")"
    err="$(cat "$e2e_tmp/err")"
}

run --help
[ "$status" -eq 0 ] || fail "--help: status $status: $err"
for part in "Использование: triviada" "«tur» в текущей папке" "F11" "--help" "--version" "--check [ФАЙЛ]"; do
    grep -qF -- "$part" <<<"$out" || fail "--help lacks '$part': $out"
done
[ -z "$err" ] || fail "--help wrote to standard error: $err"
echo "ok: --help prints the help ($(wc -l <<<"$out") lines) without a display"

run --version
[ "$status" -eq 0 ] || fail "--version: status $status: $err"
[[ "$out" =~ ^triviada\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"
echo "ok: --version prints '$out' without a display"

run --check
[ "$status" -eq 0 ] || fail "--check: status $status: $out $err"
grep -qF "Итог: табло откроет этот файл." <<<"$out" || fail "--check: $out"
grep -qF "Кодировка: UTF-8: весь текст — правильный UTF-8." <<<"$out" || fail "--check does not name the encoding: $out"
echo "ok: --check checks tur without a display"

for bad in --frobnicate -x "--help=all" "-"; do
    run "$bad"
    [ "$status" -eq 2 ] || fail "$bad: status $status, not 2: $out $err"
    [ -z "$out" ] || fail "$bad: printed on standard output: $out"
    [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$bad: not one line on standard error: $err"
    [[ "$err" == "triviada: "* ]] || fail "$bad: the fault reads '$err'"
    echo "ok: $bad -> status 2, '$err'"
done

# A question file of any name, in another folder: --check and the board read that one.
mkdir "$e2e_tmp/other"
named="$e2e_tmp/other/вопросы ПДД.txt"
printf 'Что за знак?\nСтоп\nА этот?\nУступи дорогу\n' >"$named"
for order in "--check FILE" "FILE --check"; do
    if [ "$order" = "--check FILE" ]; then run --check "$named"; else run "$named" --check; fi
    [ "$status" -eq 0 ] || fail "$order: status $status: $out $err"
    grep -qF "Файл вопросов: $named" <<<"$out" || fail "$order does not check $named: $out"
    grep -qF "Строк: 4, вопросов: 2" <<<"$out" || fail "$order read another file: $out"
done
echo "ok: --check and a file named on its own check that file"
rm "$named"
QT_QPA_PLATFORM=offscreen timeout 20 "$program" "$named" >/dev/null 2>"$e2e_tmp/err"
status=$?
err="$(cat "$e2e_tmp/err")"
[ "$status" -eq 1 ] || fail "a missing named file: status $status, not 1: $err"
grep -qF "«$named»" <<<"$err" || fail "a missing named file is not named: $err"
echo "ok: a missing question file named on the command line is named in the refusal"

# With no argument the board opens: in an X server of the test's own, its window is mapped
# and viewable, keeps running, and has drawn its board: a picture of the window has at least
# 64 colours, which neither an empty window nor one with only its menu bar has (the board's
# picture and texts give tens of thousands).
e2e_start_xvfb
"$program" >"$e2e_tmp/board.log" 2>&1 &
pid=$!
e2e_pids+=("$pid")
e2e_logs+=("$e2e_tmp/board.log")
window="$(e2e_wait_window "ТРИВИАДА" 20)" ||
    fail "with no argument no board window was mapped: $(cat "$e2e_tmp/board.log")"
xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the board window is not viewable"
read -r _ _ width height <<<"$(e2e_geometry "$window")"
[ "${width:-0}" -ge 400 ] && [ "${height:-0}" -ge 300 ] ||
    fail "the board window is ${width:-?}x${height:-?}"
colours=0
for _ in $(seq 50); do
    import -window "$window" "$e2e_tmp/board.png" 2>/dev/null &&
        colours="$(convert "$e2e_tmp/board.png" -format %k info:)"
    [ "${colours:-0}" -ge 64 ] && break
    sleep 0.2
done
[ "${colours:-0}" -ge 64 ] || fail "the board window shows ${colours:-no} colours: it has not drawn the board"
e2e_wait_exit "$pid" 1 && fail "with no argument the board ended with $e2e_status: $(cat "$e2e_tmp/board.log")"
echo "ok: with no argument the board opens: window $window mapped, ${width}x$height, $colours colours"
echo "PASS"
