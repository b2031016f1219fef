#!/usr/bin/env bash
# What a screen reader sees of the board: the board is started under its own X server with a
# private D-Bus session and accessibility bus, and atspi_board.py reads it through AT-SPI
# from outside the process.
# Usage: atspi_board.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"

# Every process below one of ours, deepest first: the accessibility bus and the registry
# daemon are started by the bus launcher and by the buses, not by this script.
descendants() {
    local stat line fields child
    for stat in /proc/[0-9]*/stat; do
        read -r line 2>/dev/null <"$stat" || continue
        read -ra fields <<<"${line##*) }" # state, parent, ...
        [ "${fields[1]}" = "$1" ] || continue
        child="${stat#/proc/}"
        child="${child%/stat}"
        descendants "$child"
        echo "$child"
    done
}
bus_pids=()
atspi_cleanup() {
    local pid
    for pid in "${bus_pids[@]}"; do
        for child in $(descendants "$pid"); do
            e2e_pids=("$child" "${e2e_pids[@]}")
        done
    done
    e2e_cleanup
}
trap atspi_cleanup EXIT

e2e_start_xvfb 1280x1024

# A session bus of this test's own, and a runtime folder for the accessibility bus socket.
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
dbus-daemon --session --nofork --address="unix:path=$e2e_tmp/session-bus" --print-address=3 \
    3>"$e2e_tmp/session-address" 2>"$e2e_tmp/dbus.log" &
e2e_pids=("$!" "${e2e_pids[@]}")
bus_pids+=("$!")
for _ in $(seq 100); do
    [ -s "$e2e_tmp/session-address" ] && break
    sleep 0.05
done
[ -s "$e2e_tmp/session-address" ] || fail "the session bus did not start: $(cat "$e2e_tmp/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$e2e_tmp/session-address")"

/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$e2e_tmp/launcher.log" 2>&1 &
e2e_pids=("$!" "${e2e_pids[@]}")
bus_pids=("$!" "${bus_pids[@]}")
a11y=""
for _ in $(seq 100); do
    a11y="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')"
    [ -n "$a11y" ] && break
    sleep 0.1
done
[ -n "$a11y" ] || fail "no accessibility bus: $(cat "$e2e_tmp/launcher.log")"
echo "ok: session bus $DBUS_SESSION_BUS_ADDRESS, accessibility bus $a11y"

count=9
mkdir -p "$e2e_tmp/game"
for n in $(seq "$count"); do printf 'Вопрос номер %d\r\nОтвет %d\r\n' "$n" "$n"; done |
    iconv -f UTF-8 -t CP1251 >"$e2e_tmp/game/tur"
(cd "$e2e_tmp/game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" \
    >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "the board did not open: $(cat "$e2e_tmp/board.log")"

# Debian's own Python, which has pyatspi, whatever else comes first on the PATH.
/usr/bin/python3 "$here/atspi_board.py" "$count" "Вопрос номер 3" ||
    fail "the accessibility tree is not as expected; board log: $(cat "$e2e_tmp/board.log")"
kill -0 "$board_pid" 2>/dev/null || fail "the board ended while being read"
echo "PASS"
