#!/usr/bin/env bash
# Question files as hosts' editors save them (editor_files.py: Notepad in each of its
# encodings, Word's plain text for DOS and KOI8-R, Excel's CSV and Unicode text, documents of
# Word and LibreOffice, a spreadsheet's rows, files of mixed encodings, a BOM alone, an empty
# line at the end), each with what must come of it. A file the board opens is read on the board
# through AT-SPI: the number of questions, question 1 and its answer, exactly; --check opens it
# too and names its encoding. A file the board refuses gives the same refusal on the board's
# standard error and in --check, naming the file and saying what to do.
# Usage: editor_files.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

e2e_start_xvfb 1280x1024
e2e_start_atspi_bus
/usr/bin/python3 "$here/editor_files.py" "$e2e_tmp/files" || fail "the files could not be made"

field() { /usr/bin/python3 -c 'import json, sys; v = json.load(open(sys.argv[1])).get(sys.argv[2]); print("" if v is None else v)' "$1" "$2"; }

opened=0
refused=0
for dir in "$e2e_tmp/files"/*; do
    name="$(basename "$dir")"
    (cd "$dir" && timeout 60 "$program" --check >"$dir/check.log" 2>&1)
    check=$?
    refusal="$(field "$dir/expected" refusal)"
    if [ -n "$refusal" ]; then
        [ "$check" -eq 1 ] || fail "$name: --check exits $check, not 1: $(cat "$dir/check.log")"
        (cd "$dir" && QT_QPA_PLATFORM=offscreen timeout 20 "$program" >/dev/null 2>"$dir/board.log")
        status=$?
        [ "$status" -eq 1 ] || fail "$name: the board exits $status, not 1"
        for log in board check; do
            grep -qF "$refusal" "$dir/$log.log" ||
                fail "$name: the $log's refusal lacks '$refusal': $(cat "$dir/$log.log")"
            grep -qF "«$dir/tur»" "$dir/$log.log" || fail "$name: the $log's refusal names no file"
        done
        message="$(sed "s/^ТРИВИАДА: //" "$dir/board.log")"
        grep -qF "Итог: табло не откроет этот файл. $message" "$dir/check.log" ||
            fail "$name: --check's verdict is not the board's message: $(cat "$dir/check.log")"
        refused=$((refused + 1))
        echo "ok: $name: refused by both: $message"
        continue
    fi
    [ "$check" -eq 0 ] || fail "$name: --check exits $check, not 0: $(cat "$dir/check.log")"
    grep -qF "$(field "$dir/expected" encoding)" "$dir/check.log" ||
        fail "$name: --check lacks '$(field "$dir/expected" encoding)': $(cat "$dir/check.log")"
    (cd "$dir" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" >"$dir/board.log" 2>&1) &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "$name: the board did not open: $(cat "$dir/board.log")"
    question="$(field "$dir/expected" question)"
    if [ -n "$question" ]; then
        /usr/bin/python3 "$here/atspi_first_pair.py" "$(field "$dir/expected" count)" \
            "$question" "$(field "$dir/expected" answer)" || fail "$name: the board shows otherwise"
    else
        /usr/bin/python3 "$here/atspi_first_pair.py" "$(field "$dir/expected" count)" ||
            fail "$name: the board shows otherwise"
    fi
    kill "$board_pid" 2>/dev/null
    wait "$board_pid" 2>/dev/null
    opened=$((opened + 1))
    echo "ok: $name: opened by both, --check says $(grep '^Кодировка' "$dir/check.log")"
done
[ "$opened" -gt 0 ] && [ "$refused" -gt 0 ] || fail "the set must hold both verdicts"
echo "ok: $opened files opened and read on the board, $refused refused alike by --check and the board"
echo "PASS"
