#!/usr/bin/env bash
# The question editor saving on a full disk and on a slow one, made so by the disk fault shim
# preloaded into it (tests/faults/disk_faults.cpp) for the files of the question's folder:
#   1. every write fails with ENOSPC: after an edit and «Сохранить» the notice tells of the
#      failure, naming the file; tur is byte for byte the old one, nothing else is left in the
#      folder, and the edit is still in the table;
#   2. every fsync takes 3 s: while the save goes on the window answers through AT-SPI (a
#      field read, another row selected, each within 1 s); the save then ends with the new
#      file in place and the old one kept as tur.bak.
# Usage: editor_disk.sh <triviada> <disk_faults.so>
set -uo pipefail
program="$(readlink -f "$1")"
shim="$(readlink -f "$2")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"
source "$here/editor_keyboard.sh"

editor_start_x11
game="$e2e_tmp/game"
mkdir -p "$game"
for n in 1 2 3; do printf 'Вопрос %d\nОтвет %d\n' "$n" "$n"; done >"$game/tur"
cp "$game/tur" "$e2e_tmp/tur.before"
drive() { /usr/bin/python3 "$here/editor_disk.py" "$@"; }

# start_editor LOG VARIABLE=VALUE...: `triviada --edit` with the shim set so; sets editor_pid.
start_editor() {
    local log="$1"
    shift
    (cd "$game" && exec env LD_PRELOAD="$shim" TRIVIADA_FAULT_PATH="$game/" "$@" \
        "$program" --edit) >"$log" 2>&1 &
    editor_pid=$!
    e2e_pids=("$editor_pid" "${e2e_pids[@]}")
    e2e_logs+=("$log")
}
stop_editor() {
    kill -9 "$editor_pid" 2>/dev/null
    wait "$editor_pid" 2>/dev/null
}

# 1. A full disk.
start_editor "$e2e_tmp/full.log" TRIVIADA_FAULT_ERRNO=ENOSPC
drive full "$game/tur" || fail "the failed save was not told, or the edit was lost"
cmp -s "$game/tur" "$e2e_tmp/tur.before" || fail "a failed save changed tur: $(sed 's/\r/<CR>/g' "$game/tur")"
left="$(cd "$game" && ls -A | grep -vx tur)"
[ -z "$left" ] || fail "a failed save left files in the folder: $left"
echo "ok: on a full disk tur is the old file, byte for byte, and nothing else is left beside it"
stop_editor
rm -rf "$XDG_STATE_HOME/triviada/drafts"

# 2. A slow disk.
start_editor "$e2e_tmp/slow.log" TRIVIADA_FAULT_CALLS=fsync,fdatasync TRIVIADA_FAULT_DELAY_MS=3000
drive slow "$game/tur" || fail "the window did not answer during a slow save, or the save failed"
drive expected >"$e2e_tmp/expected"
cmp -s "$game/tur" "$e2e_tmp/expected" || fail "the slow save wrote otherwise: $(sed 's/\r/<CR>/g' "$game/tur")"
cmp -s "$game/tur.bak" "$e2e_tmp/tur.before" || fail "the old file was not kept as tur.bak"
echo "ok: on a slow disk the save ended with the new file, the old one kept as tur.bak"
stop_editor
echo "PASS"
