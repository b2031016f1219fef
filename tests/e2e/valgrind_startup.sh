#!/usr/bin/env bash
# The board under valgrind's memcheck, from start to a clean exit: it opens on a small
# question file in an X server of its own, a number is opened, and the exit command on the
# menu ends it. Errors that arise inside the system's libraries are suppressed
# (tests/hostile/valgrind.supp); any other error, or a definite leak of the board's own, fails
# the test, and so does an error report whose innermost frame of note lies in the board's
# sources.
#
# Usage: valgrind_startup.sh PATH-TO-TRIVIADA
set -euo pipefail
# The board's window is found by its Cyrillic name: a UTF-8 locale (see lib.sh).
export LC_ALL=C.UTF-8

prog="$(readlink -f "${1:?usage: valgrind_startup.sh PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
top="$(readlink -f "$here/../..")"
supp="$top/tests/hostile/valgrind.supp"
for tool in valgrind Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work="$(mktemp -d /tmp/triviada-valgrind.XXXXXX)"
xvfb_pid="" board_pid=""
cleanup() {
    local status=$?
    for pid in "$board_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    for pid in "$board_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() {
    echo "FAIL: $*"
    [ -s "$work/valgrind.log" ] && { echo "--- valgrind:"; cat "$work/valgrind.log"; }
    exit 1
}

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM PULSE_SERVER
export QT_ACCESSIBILITY=0

# -noreset: the search for the window below connects and leaves while the board, slow under
# valgrind, is still starting; a server that reset then would refuse the board.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

game="$work/game"
mkdir -p "$game"
printf '%s\r\n' "Что означает красный сигнал?" "Стоп" "Где переходить улицу?" "По зебре" \
    >"$game/tur"

started="$(date +%s)"
(cd "$game" && exec valgrind --tool=memcheck --error-exitcode=99 --suppressions="$supp" \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --num-callers=40 --fullpath-after= --log-file="$work/valgrind.log" "$prog") \
    >"$work/board.log" 2>&1 &
board_pid=$!

# The window; then number "1" (client 72,392) and, a tick later, ВЫХОД on the menu bar
# just above the client area's top-left corner at 181,85.
window=""
for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^ТРИВИАДА$' 2>/dev/null | head -n1)" || true
    [ -n "$window" ] && break
    kill -0 "$board_pid" 2>/dev/null || fail "the board ended before it showed its window"
    sleep 0.5
done
[ -n "$window" ] || fail "no board window within 150 s under valgrind"
echo "window after $(($(date +%s) - started)) s"
sleep 3
xdotool mousemove 253 477 click 1
sleep 3
xdotool mousemove 205 75 click 1

status=""
for _ in $(seq 240); do
    if ! kill -0 "$board_pid" 2>/dev/null; then
        status=0
        wait "$board_pid" || status=$?
        break
    fi
    sleep 0.5
done
board_pid_was="$board_pid"
board_pid=""
[ -n "$status" ] || { kill "$board_pid_was" 2>/dev/null; fail "ВЫХОД did not end the board within 120 s"; }
echo "ended with status $status after $(($(date +%s) - started)) s"

# Each error report, as one record; the innermost frame that is neither valgrind's own nor
# the C library's says whose it is. The board's own code is every folder of src/, as the tree
# has them now.
layers="$(find "$top/src" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort | paste -sd'|')"
[ -n "$layers" ] || fail "no folders in $top/src"
ours="$(awk -v ours="/src/($layers)/" '
    /^==[0-9]+== (Invalid|Conditional|Use of|Syscall|Mismatched|Source and|Argument|[0-9,]+ (\([0-9,]+ direct, [0-9,]+ indirect\) )?bytes in)/ {
        title = $0; decided = 0; next
    }
    /^==[0-9]+==    (at|by) / && title != "" && !decided {
        if ($0 ~ /vgpreload|\/libc\.so|\(in \/usr\/lib\/x86_64-linux-gnu\/libc|sysdeps|\/string\/|\/misc\//) next
        decided = 1
        if ($0 ~ ours || index($0, "(in '"$prog"')") > 0) { print title; print $0 }
    }
    /^==[0-9]+== $/ { title = "" }' "$work/valgrind.log")"

summary="$(grep -E 'ERROR SUMMARY' "$work/valgrind.log" | tail -n1)"
echo "${summary#==*== }"
if [ -n "$ours" ]; then
    echo "FAIL: errors in the board's own code:"
    echo "$ours"
    exit 1
fi
if [ "$status" -eq 99 ]; then
    fail "valgrind reported errors that are not suppressed (see below)"
fi
[ "$status" -eq 0 ] || fail "the board ended with status $status"
echo "ok: no memcheck error and no definite leak of the board's own"
