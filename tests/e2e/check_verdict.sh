#!/usr/bin/env bash
# "triviada --check" gives the board's own verdict: over the loader's fuzzing corpus, the
# hostile files (folders, pipes, devices, sockets, links, NUL bytes, a long line) and a set of
# question files with the faults a host makes, the check exits 0 exactly where the board
# opens and 1 exactly where it refuses, both with the file as "tur" in the working folder
# and named on the command line.
# Usage: check_verdict.sh <triviada> <fuzz corpus folder>
set -uo pipefail
program="$(readlink -f "$1")"
corpus="$(readlink -f "$2")"
source "$(dirname "$0")/lib.sh"

export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="disabled:"
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY

# The board's verdict on the "tur" of folder $1: "refuses" when it ends with status 1, which
# it does before it starts Qt's platform; "opens" once it has loaded that platform (the
# offscreen one here), after the file was read and taken (it is then ended). Whichever comes
# first, however long a busy machine takes to get there.
board_verdict() {
    local dir="$1" pid
    (cd "$dir" && exec "$program" >"$dir.board.log" 2>&1) &
    pid=$!
    e2e_pids+=("$pid")
    local status
    for _ in $(seq 1200); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            [ "$status" -eq 1 ] && echo refuses || echo "ended with $status"
            return
        fi
        if grep -q '/libqoffscreen\.so' "/proc/$pid/maps" 2>/dev/null; then
            kill "$pid"
            wait "$pid" 2>/dev/null
            echo opens
            return
        fi
        sleep 0.05
    done
    kill "$pid"
    wait "$pid" 2>/dev/null
    echo "neither ended nor opened within a minute"
}

# The check's verdict, with no argument in the folder or with the path given.
check_verdict() {
    local dir="$1" status
    shift
    (cd "$dir" && timeout 60 "$program" --check "$@" >"$dir.check.log" 2>&1)
    status=$?
    case "$status" in
    0) echo opens ;;
    1) echo refuses ;;
    *) echo "ended with $status" ;;
    esac
}

compared=0
opened=0
# Compares both verdicts on the "tur" already made in folder $2, named $1.
compare() {
    local name="$1" dir="$2" board check named
    board="$(board_verdict "$dir")"
    check="$(check_verdict "$dir")"
    named="$(cd / && check_verdict "$dir" "$dir/tur")"
    [ "$board" = opens ] || [ "$board" = refuses ] ||
        fail "$name: the board $board: $(cat "$dir.board.log")"
    [ "$check" = "$board" ] ||
        fail "$name: the board $board the file, --check says it $check: $(cat "$dir.check.log")"
    [ "$named" = "$board" ] || fail "$name: with the path named, --check says it $named"
    grep -q '^Итог: табло' "$dir.check.log" || fail "$name: no verdict line: $(cat "$dir.check.log")"
    compared=$((compared + 1))
    [ "$board" = opens ] && opened=$((opened + 1))
    echo "ok: $name: both say the board $board it"
}

# A fresh folder for case $1; prints its path.
folder() {
    local dir="$e2e_tmp/cases/$1"
    mkdir -p "$dir"
    echo "$dir"
}

for file in "$corpus"/*; do
    dir="$(folder "corpus-$(basename "$file")")"
    cp "$file" "$dir/tur"
    compare "corpus $(basename "$file")" "$dir"
done

# Question files as hosts write them, faults included.
declare -A contents=(
    [two-pairs-crlf]='Вопрос 1\r\nОтвет 1\r\nВопрос 2\r\nОтвет 2\r\n'
    [empty]=''
    [one-line-no-break]='Вопрос'
    [blank-between-pairs]='q1\na1\n\nq2\na2\n'
    [two-blanks-between-pairs]='q1\na1\n\nq2\na2\n\nq3\na3\n'
    [blank-after-last]='q\r\na\r\n\r\n'
    [mixed-ends]='q1\r\na1\nq2\ra2\r\n'
    [lone-crs]='q1\ra1\r'
    [nul-and-controls]='\0\033[2J\0\n\a\b\n'
    [one-question-of-nuls]='\0\0\0'
)
for name in "${!contents[@]}"; do
    dir="$(folder "$name")"
    printf "${contents[$name]}" >"$dir/tur"
    compare "$name" "$dir"
done
dir="$(folder exactly-200-lines)"
for n in $(seq 200); do echo "line $n"; done >"$dir/tur"
compare "200 lines" "$dir"
dir="$(folder 201-lines)"
for n in $(seq 201); do echo "line $n"; done >"$dir/tur"
compare "201 lines" "$dir"
dir="$(folder 201-nul-lines)"
for n in $(seq 201); do printf '\0\n'; done >"$dir/tur"
compare "201 lines of NUL bytes" "$dir"
dir="$(folder windows-1251)"
printf 'Вопрос\r\nОтвет\r\n' | iconv -f UTF-8 -t CP1251 >"$dir/tur"
compare "Windows-1251" "$dir"
dir="$(folder long-line)"
{ head -c 10000000 /dev/zero | tr '\0' 'x'; printf '\nОтвет\n'; } >"$dir/tur"
compare "a 10 MB line" "$dir"

# What is not a question file at all.
dir="$(folder missing)"
compare "no tur" "$dir"
dir="$(folder a-folder)"
mkdir "$dir/tur"
compare "a folder" "$dir"
dir="$(folder a-folder-with-tur)"
mkdir "$dir/tur" && printf 'q\na\n' >"$dir/tur/tur"
compare "a folder with a tur inside" "$dir"
dir="$(folder fifo)"
mkfifo "$dir/tur"
compare "a FIFO nobody writes to" "$dir"
for device in /dev/zero /dev/urandom /dev/null; do
    dir="$(folder "link-to-${device#/dev/}")"
    ln -s "$device" "$dir/tur"
    compare "a link to $device" "$dir"
done
dir="$(folder link-to-nowhere)"
ln -s "$dir/gone" "$dir/tur"
compare "a link to nowhere" "$dir"
dir="$(folder link-to-itself)"
ln -s tur "$dir/tur"
compare "a link to itself" "$dir"
dir="$(folder socket)"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$dir/tur"
compare "a socket" "$dir"
dir="$(folder unreadable)"
printf 'q\na\n' >"$dir/tur" && chmod 0 "$dir/tur"
compare "no read permission (root reads it all the same)" "$dir"

[ "$opened" -gt 0 ] && [ "$opened" -lt "$compared" ] ||
    fail "$opened of $compared files opened: the set must hold both verdicts"
echo "ok: $compared files, $opened opened and $((compared - opened)) refused, the same verdict each time"
echo "PASS"
