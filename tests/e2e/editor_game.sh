#!/usr/bin/env bash
# A game prepared in the question editor and played, as a host does it: in a folder with a
# road sign's picture and no question file, `triviada --edit` opens a new game; nine questions
# and answers are typed (Russian texts with quotes, commas, dashes, a long one), the eighth is
# moved up across the round's edge and names its picture, and the game is saved
# (editor_game.py). On X11 the texts are typed on the keyboard and the commands given by
# their keys; on Wayland, where no outside program sends keys, both go through AT-SPI. The
# saved `tur` must be exactly the lines typed, in UTF-8 with LF, the picture's name in
# brackets at its question's end, with no draft left once saved; `triviada --check` passes
# it; the board started in the folder shows, read through AT-SPI, the nine questions,
# question 1 and its answer and the moved question 7 exactly as typed; and «Играть» in the
# editor starts the board on the same file, in its folder.
# With a desktop (desktops.sh: openbox, xfwm4, mutter-x11, marco, gnome-wayland,
# kwin-wayland) it runs there; without one, on a bare Xvfb.
# Usage: editor_game.sh <triviada> [desktop]
set -uo pipefail
program="$(readlink -f "$1")"
desktop="${2:-}"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"
source "$here/editor_keyboard.sh"

if [ -n "$desktop" ]; then
    source "$here/xorg_dummy.sh"
    source "$here/desktops.sh"
    desk_start "$desktop"
    echo "ok: $desktop runs"
    # Keys from outside reach a window only on X11: there the texts are typed on the
    # keyboard, as a host types them; on Wayland they are set through AT-SPI.
    [ "$desk_kind" = x11 ] && editor_keyboard
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
else
    editor_start_x11
fi
drive() { /usr/bin/python3 "$here/editor_game.py" "$@"; }

game="$e2e_tmp/game"
mkdir -p "$game/znaki"
cp "$here/../../examples/pictures/znaki/2-5-stop.svg" "$game/znaki/"
(cd "$game" && exec "$program" --edit) >"$e2e_tmp/editor.log" 2>&1 &
editor_pid=$!
e2e_pids=("$editor_pid" "${e2e_pids[@]}")
e2e_logs+=("$e2e_tmp/editor.log")

drive type || fail "the game could not be typed and saved in the editor"
drive expected >"$e2e_tmp/expected"
for _ in $(seq 100); do
    cmp -s "$game/tur" "$e2e_tmp/expected" && break
    sleep 0.1
done
cmp -s "$game/tur" "$e2e_tmp/expected" ||
    fail "the saved file is not the game typed: $(diff <(sed 's/\r/<CR>/g' "$e2e_tmp/expected") <(sed 's/\r/<CR>/g' "$game/tur" 2>&1))"
echo "ok: the saved tur is the game typed, line for line, UTF-8 with LF ($(wc -l <"$game/tur") lines)"
left="$(cd "$game" && ls -A | grep -vx -e tur -e znaki)"
[ -z "$left" ] || fail "the save left other files in the folder: $left"
# The draft kept while typing is gone with the save, and stays gone.
sleep 1
drafts="$(ls -A "$XDG_STATE_HOME/triviada/drafts" 2>/dev/null)"
[ -z "$drafts" ] || fail "the draft outlived the save: $drafts"
echo "ok: no draft is left once the game is saved"

(cd "$game" && timeout 60 "$program" --check) >"$e2e_tmp/check.log" 2>&1 ||
    fail "--check does not pass the saved file: $(cat "$e2e_tmp/check.log")"
echo "ok: --check passes it: $(grep -m1 '^Кодировка' "$e2e_tmp/check.log")"

(cd "$game" && exec "$program") >"$e2e_tmp/board.log" 2>&1 &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")
e2e_logs+=("$e2e_tmp/board.log")
drive board "$board_pid" || fail "the board does not show the game as typed"
kill "$board_pid" 2>/dev/null
wait "$board_pid" 2>/dev/null

drive play "$editor_pid" >"$e2e_tmp/play.out" || fail "«Играть» started no board"
cat "$e2e_tmp/play.out"
played="$(tail -n1 "$e2e_tmp/play.out")"
e2e_pids=("$played" "${e2e_pids[@]}")
[ "$(readlink -f "/proc/$played/cwd")" = "$(readlink -f "$game")" ] ||
    fail "«Играть» started the board in $(readlink -f "/proc/$played/cwd"), not in the game's folder"
drive board "$played" first || fail "the board «Играть» started shows otherwise"
echo "ok: «Играть» started the board on the saved file, in its folder"
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended"
echo "PASS"
