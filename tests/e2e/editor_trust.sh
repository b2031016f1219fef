#!/usr/bin/env bash
# The question editor on a teacher's laptop, with files shared and changed as teachers share
# them: a 1024x768 screen, a Russian locale (ru_RU.UTF-8, made with localedef for the test),
# and `triviada --edit` driven through AT-SPI (editor_trust.py):
#   1. a change made on the disk under unsaved edits is seen at once: the file is taken from
#      the disk, the edit a Ctrl+Z away; then an edit kept over another change and saved,
#      the other program's file kept as tur.bak;
#   2. a second editor on the same file is told and opens it to read only; the first one's
#      draft stays its own;
#   3. a write-protected tur is replaced only when the host says so, and stays protected;
#   4. two saves in a row (Ctrl+S, then «Играть»): tur.bak is still the file before the first;
#   5. «Сохранить как…» to `вопросы ПДД.txt` in Qt's file dialog, and «Играть» on it: the board
#      runs on that file, by its name, and shows its first question;
#   6. a 265-letter question at 1024x768: the window within the screen, the question whole in
#      its field, a screenshot taken (editor-1024x768.png in the folder the test runs in);
#   7. Qt's own file dialog speaks Russian.
# Usage: editor_trust.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"
source "$here/editor_keyboard.sh"

e2e_start_xvfb 1024x768
e2e_start_atspi_bus
editor_keyboard
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
drive() { /usr/bin/python3 "$here/editor_trust.py" "$@"; }

# A Russian locale of the test's own: nothing is added to the system's.
locales="$e2e_tmp/locales"
mkdir -p "$locales"
localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" 2>"$e2e_tmp/localedef.log" ||
    fail "localedef could not make ru_RU.UTF-8: $(cat "$e2e_tmp/localedef.log")"
russian=(env LOCPATH="$locales" LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 LANGUAGE=ru)
[ "$("${russian[@]}" locale charmap 2>/dev/null)" = UTF-8 ] || fail "ru_RU.UTF-8 is no locale"
echo "ok: ru_RU.UTF-8 made for the test"

game="$e2e_tmp/game"
mkdir -p "$game"
printf 'Вопрос %d\nОтвет %d\n' 1 1 2 2 3 3 >"$game/tur"
drafts="$XDG_STATE_HOME/triviada/drafts"

# start_editor LOG [FILE]: `triviada --edit` in the game's folder, in Russian; prints nothing,
# sets editor_pid.
start_editor() {
    local log="$1"
    shift
    (cd "$game" && exec "${russian[@]}" "$program" --edit "$@") >"$log" 2>&1 &
    editor_pid=$!
    e2e_pids=("$editor_pid" "${e2e_pids[@]}")
    e2e_logs+=("$log")
}
draft_holds() { grep -qF "$1" "$drafts"/*.json 2>/dev/null; }

# 1. Changed on the disk.
start_editor "$e2e_tmp/first.log"
first=$editor_pid
drive changed "$first" "$game/tur" || fail "a change on the disk under unsaved edits was not handled"

# 2. Two editors on one file.
drive edit "$first" 2 "Правка первого редактора" || fail "the first editor took no edit"
for _ in $(seq 50); do draft_holds "Правка первого редактора" && break; sleep 0.1; done
draft_holds "Правка первого редактора" || fail "the first editor kept no draft"
start_editor "$e2e_tmp/second.log"
second=$editor_pid
drive second "$second" || fail "the second editor was not told the file is being edited"
kill "$second"
wait "$second" 2>/dev/null
draft_holds "Правка первого редактора" || fail "the second editor took the first one's draft"
[ "$(ls "$drafts"/*.json | wc -l)" -eq 1 ] || fail "drafts: $(ls "$drafts")"
echo "ok: the first editor's draft is still its own once the second has gone"

# 3. A write-protected file.
chmod 0444 "$game/tur"
drive protected "$first" "$game/tur" || fail "a write-protected tur was not asked about"
[ "$(stat -c %a "$game/tur")" = 444 ] || fail "tur is $(stat -c %a "$game/tur") once replaced"
grep -qx "Правка первого редактора" "$game/tur" || fail "tur lacks the edit: $(cat "$game/tur")"
echo "ok: tur replaced when the host said so, still write-protected"
chmod 0644 "$game/tur"

# 4. Two saves in a row.
cp "$game/tur" "$e2e_tmp/before"
drive edit "$first" 3 "Третий, сохранён дважды" || fail "no edit"
drive save "$first" || fail "the save did not end"
drive play "$first" >"$e2e_tmp/play.out" || fail "«Играть» started no board"
played="$(tail -n1 "$e2e_tmp/play.out")"
e2e_pids=("$played" "${e2e_pids[@]}")
cmp -s "$game/tur.bak" "$e2e_tmp/before" || fail "after two saves tur.bak is not the file before them"
cmp -s "$game/tur.bak" "$game/tur" && fail "after two saves tur.bak is tur"
echo "ok: Ctrl+S and «Играть»: tur.bak is still the file before the first save"
kill "$played"

# 5. Save as, and «Играть» on it.
drive save-as "$first" "$game/вопросы ПДД.txt" || fail "«Сохранить как…» could not be given"
drive saved-as "$first" "вопросы ПДД.txt" || fail "the editor does not edit the file saved as"
cmp -s "$game/вопросы ПДД.txt" "$game/tur" || fail "вопросы ПДД.txt is not the game"
echo "ok: «Сохранить как…» wrote вопросы ПДД.txt"
drive edit "$first" 1 "Вопрос из файла ПДД" || fail "no edit"
drive play "$first" >"$e2e_tmp/play.out" || fail "«Играть» started no board on вопросы ПДД.txt"
played="$(tail -n1 "$e2e_tmp/play.out")"
e2e_pids=("$played" "${e2e_pids[@]}")
tr '\0' '\n' <"/proc/$played/cmdline" | grep -qx "$game/вопросы ПДД.txt" ||
    fail "the board was started as: $(tr '\0' ' ' <"/proc/$played/cmdline")"
drive board "$played" "Вопрос из файла ПДД" || fail "the board does not play вопросы ПДД.txt"
grep -qx "Третий, сохранён дважды" "$game/tur" || fail "tur changed after «Сохранить как…»"
echo "ok: «Играть» plays вопросы ПДД.txt under its own name; tur is left as it was"
kill "$played"

# 6. A long question on a 1024x768 screen.
long="Водитель подъезжает к нерегулируемому пешеходному переходу, на котором стоит человек"
long+=" с белой тростью, а сзади сигналят; что он должен сделать по правилам и по совести,"
long+=" и почему «зебра» без светофора — не повод спешить, даже если машин нету, а до дома"
long+=" рукой подать?!"
[ "${#long}" -eq 265 ] || fail "the long question has ${#long} letters"
drive long "$first" "$long" || fail "the long question is not seen whole at 1024x768"
import -window root "editor-1024x768.png" || fail "no screenshot"
echo "ok: screenshot $(pwd)/editor-1024x768.png"

# 7. Qt's dialog in Russian (the long question saved first: Open asks about edits).
drive save "$first" || fail "the save did not end"
drive dialog "$first" || fail "Qt's file dialog does not speak Russian"
kill -0 "$first" 2>/dev/null || fail "the editor ended"
echo "PASS"
