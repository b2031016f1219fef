#!/usr/bin/env bash
# Question files LibreOffice itself wrote (tests/office/make_office_files.py, made once per test
# run): Writer's text in UTF-8, Windows-1251 and UTF-16 opens on the board with its four
# questions, read through AT-SPI, and --check names its encoding; every spreadsheet Calc saves
# (each separator and encoding, with and without headings, numbers, line breaks in cells) and
# every web page is refused alike by --check and the board, with the advice to use the
# editor's import and never with advice about lines, which would scramble the table. The board
# is given each file by its own name.
# Usage: office_files.sh <triviada> <folder of LibreOffice's files>
set -uo pipefail
program="$(readlink -f "$1")"
files="$(readlink -f "$2")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

[ -d "$files/calc" ] && [ -d "$files/writer" ] || fail "no LibreOffice files in $files"
import_advice="«Импорт таблицы…»"
# What a host told to fix lines would do to a table: move its cells into other pairs.
line_advice=("Допишите" "удалите лишнюю строку" "Удалите")

# Runs --check and the board (without a screen) on a file; sets check and board to their text.
verdicts() {
    check="$(cd "$e2e_tmp" && timeout 60 "$program" --check "$1" 2>&1)"
    check_status=$?
    board="$(cd "$e2e_tmp" && QT_QPA_PLATFORM=offscreen timeout 20 "$program" "$1" 2>&1 >/dev/null)"
    board_status=$?
}

refused=0
while IFS= read -r file; do
    verdicts "$file"
    name="${file#"$files"/}"
    [ "$check_status" -eq 1 ] || fail "$name: --check exits $check_status, not 1: $check"
    [ "$board_status" -eq 1 ] || fail "$name: the board exits $board_status, not 1: $board"
    message="${board#ТРИВИАДА: }"
    grep -qF "Итог: табло не откроет этот файл. $message" <<<"$check" ||
        fail "$name: --check's verdict is not the board's message: $check"
    grep -qF "«$file»" <<<"$board" || fail "$name: the refusal names no file: $board"
    case "$file" in
    *.html) grep -qF "веб-страница (HTML)" <<<"$board" || fail "$name: not told a web page: $board" ;;
    *)
        grep -qF "$import_advice" <<<"$board" || fail "$name: no advice to import: $board"
        for advice in "${line_advice[@]}"; do
            grep -qF "$advice" <<<"$board" && fail "$name: advice that scrambles a table: $board"
        done
        # Nor does --check say anything of a table's lines, or that all is well with them.
        grep -qE "^  строка |Замечаний нет" <<<"$check" && fail "$name: --check reads its lines: $check"
        ;;
    esac
    refused=$((refused + 1))
done < <(find "$files/calc" "$files/writer" -maxdepth 2 -type f \
    \( -name '*.csv' -o -name '*.html' -o -path '*/calc/*.txt' \) | sort)
[ "$refused" -ge 38 ] || fail "only $refused of LibreOffice's tables and pages were checked"
echo "ok: $refused tables and web pages LibreOffice wrote refused alike by --check and the board"

declare -A encodings=([utf8]="UTF-8 с меткой порядка байтов (BOM)" [windows1251]="Windows-1251: текст не в UTF-8"
    [utf16]="UTF-16 LE: файл начинается с метки")
for encoding in utf8 windows1251 utf16; do
    file="$files/writer/$encoding/game.txt"
    verdicts "$file"
    [ "$check_status" -eq 0 ] || fail "Writer, $encoding: --check exits $check_status: $check"
    grep -qF "Кодировка: ${encodings[$encoding]}" <<<"$check" ||
        fail "Writer, $encoding: --check names another encoding: $check"
    grep -qF "Строк: 8, вопросов: 4, туров: 1" <<<"$check" || fail "Writer, $encoding: $check"
done
echo "ok: Writer's text in UTF-8, Windows-1251 and UTF-16 checked as four questions"

# On a screen, read through AT-SPI: the questions of Writer's text, and the refusal of a table.
e2e_start_xvfb 1280x1024
e2e_start_atspi_bus
for encoding in utf8 windows1251 utf16; do
    (cd "$e2e_tmp" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" \
        "$files/writer/$encoding/game.txt" >"$e2e_tmp/board.log" 2>&1) &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_wait_window "ТРИВИАДА" 30 >/dev/null || fail "Writer, $encoding: no board: $(cat "$e2e_tmp/board.log")"
    /usr/bin/python3 "$here/atspi_first_pair.py" 4 "Что означает красный сигнал светофора?" \
        "Стоять" || fail "Writer, $encoding: the board shows otherwise"
    kill "$board_pid" 2>/dev/null
    wait "$board_pid" 2>/dev/null
    echo "ok: Writer, $encoding: the board shows its four questions"
done
for table in semicolon-windows1251/breaks.csv comma-utf8/tur.txt tab-utf16/headings.csv; do
    (cd "$e2e_tmp" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" "$files/calc/$table" \
        >"$e2e_tmp/board.log" 2>&1) &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    /usr/bin/python3 "$here/atspi_refusal.py" "$files/calc/$table" "это строки таблицы" \
        "$import_advice" --not "${line_advice[@]}" || fail "Calc, $table: the refusal is not as expected"
    e2e_wait_exit "$board_pid" 20 || fail "Calc, $table: the board did not end after its refusal"
    [ "$e2e_status" -eq 1 ] || fail "Calc, $table: the board ended with $e2e_status, not 1"
    echo "ok: Calc, $table: the board shows the refusal with the import's advice, and no board"
done
echo "PASS"
