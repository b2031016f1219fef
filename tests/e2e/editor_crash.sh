#!/usr/bin/env bash
# A crash in the middle of editing loses nothing: `triviada --edit` on a file of four
# questions, several edits (texts typed, a question added, one deleted, one moved, by their
# keys; editor_crash.py), the draft under $XDG_STATE_HOME/triviada/drafts waited for until it
# holds them all, then the editor killed with SIGKILL. `--edit` again offers the draft
# («Восстановить», «Отбросить»); «Восстановить» brings back every edit to the table. The
# question file itself is untouched all along: it changes only when the host saves.
# Usage: editor_crash.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"
source "$here/editor_keyboard.sh"

editor_start_x11
drafts="$XDG_STATE_HOME/triviada/drafts"
game="$e2e_tmp/game"
mkdir -p "$game"
for n in 1 2 3 4; do printf 'Вопрос %d\nОтвет %d\n' "$n" "$n"; done >"$game/tur"
cp "$game/tur" "$e2e_tmp/tur.before"

# start_editor LOG: `triviada --edit` in the game's folder; sets editor_pid.
start_editor() {
    (cd "$game" && exec "$program" --edit) >"$1" 2>&1 &
    editor_pid=$!
    e2e_pids=("$editor_pid" "${e2e_pids[@]}")
    e2e_logs+=("$1")
}

start_editor "$e2e_tmp/editor.log"
/usr/bin/python3 "$here/editor_crash.py" edit "$drafts" || fail "the edits could not be made"
cmp -s "$game/tur" "$e2e_tmp/tur.before" || fail "tur changed before any save"
kill -9 "$editor_pid"
wait "$editor_pid" 2>/dev/null
echo "ok: the editor killed with SIGKILL; tur is as it was"

start_editor "$e2e_tmp/editor-again.log"
/usr/bin/python3 "$here/editor_crash.py" restore || fail "the draft was not offered back whole"
cmp -s "$game/tur" "$e2e_tmp/tur.before" || fail "restoring the draft changed tur"
echo "ok: tur is still as it was: the restored edits wait for a save"
left="$(cd "$game" && ls -A | grep -vx tur)"
[ -z "$left" ] || fail "files beside tur that no save made: $left"
echo "PASS"
