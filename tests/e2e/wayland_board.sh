#!/usr/bin/env bash
# The board on a Wayland desktop, through Qt's Wayland platform: Weston runs headless with
# its pixman renderer (and --debug, which lets weston-screenshooter take a picture), the
# board opens in it with QT_QPA_PLATFORM=wayland, the picture on Weston's screen shows the
# seven pink number buttons in a row at the board's designed size and places and the
# counters' colours, and the board ends with status 0 through its exit command, chosen
# through AT-SPI (a headless Weston has no input devices to click with).
# Usage: wayland_board.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/lib.sh"
source "$here/atspi_bus.sh"

unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=wayland-board
weston --backend=headless-backend.so --use-pixman --debug --no-config --socket="$socket" \
    --width=1280 --height=1024 --log="$e2e_tmp/weston.log" >"$e2e_tmp/weston.out" 2>&1 &
e2e_pids+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$e2e_tmp/weston.log" "$e2e_tmp/weston.out")"
export WAYLAND_DISPLAY="$socket"
echo "ok: weston runs headless on $WAYLAND_DISPLAY"

e2e_start_atspi_bus

mkdir -p "$e2e_tmp/game" "$e2e_tmp/shots"
for n in $(seq 9); do printf 'Вопрос %d\nОтвет %d\n' "$n" "$n"; done >"$e2e_tmp/game/tur"
(cd "$e2e_tmp/game" && QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    exec "$program" >"$e2e_tmp/board.log" 2>&1) &
board_pid=$!
e2e_pids=("$board_pid" "${e2e_pids[@]}")

pink="#FFC0C0"
# Takes a picture of Weston's screen into $e2e_tmp/shot.png.
screenshot() {
    rm -f "$e2e_tmp/shots"/*
    (cd "$e2e_tmp/shots" && weston-screenshooter >"$e2e_tmp/shooter.log" 2>&1) || return 1
    local shots=("$e2e_tmp/shots"/*.png)
    [ -f "${shots[0]}" ] && mv "${shots[0]}" "$e2e_tmp/shot.png"
}
# How many pixels of the picture have colour $1.
count_colour() {
    convert "$e2e_tmp/shot.png" -fill black +opaque "$1" -fill white -opaque "$1" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The picture's row with the most pink in it: "row count".
pinkest_row() {
    local height
    height="$(identify -format '%h' "$e2e_tmp/shot.png")"
    convert "$e2e_tmp/shot.png" -fill black +opaque "$pink" -fill white -opaque "$pink" \
        -colorspace gray -scale "1x$height!" -depth 16 txt:- |
        awk -F'[,:() ]+' -v w="$(identify -format '%w' "$e2e_tmp/shot.png")" '
            NR > 1 { n = int($4 / 65535 * w + 0.5); if (n > best) { best = n; row = $2 } }
            END { print row, best }'
}
# The pink runs along row $1, as "start length" lines.
pink_runs() {
    convert "$e2e_tmp/shot.png" -crop "x1+0+$1" +repage -depth 8 txt:- | awk -v pink="$pink" '
        NR > 1 { split($1, at, ","); x = at[1] + 0
                 if ($3 == pink) { if (!inside) { start = x; inside = 1 } }
                 else if (inside) { print start, x - start; inside = 0 } }
        END { if (inside) print start, x + 1 - start }'
}

# The board as drawn, once it has been: retried until the seven faces are there.
faces=0
for _ in $(seq 100); do
    kill -0 "$board_pid" 2>/dev/null || fail "the board ended at start: $(cat "$e2e_tmp/board.log")"
    if screenshot; then
        faces="$(count_colour "$pink")"
        [ "$faces" -gt $((7 * 6000)) ] && break
    fi
    sleep 0.2
done
[ -f "$e2e_tmp/shot.png" ] || fail "weston-screenshooter took no picture: $(cat "$e2e_tmp/shooter.log")"
[ "$faces" -gt $((7 * 6000)) ] || fail "only $faces pink pixels on the screen; board log: $(cat "$e2e_tmp/board.log")"
echo "ok: $faces pixels of the pink faces on weston's screen"

# Along the row through the faces, clear of the digits: seven runs of pink, each a face of
# the designed 97 px less its frame, starting 104 px apart as the layout puts them.
read -r row most <<<"$(pinkest_row)"
mapfile -t runs < <(pink_runs "$row" | awk '$2 >= 40')
[ "${#runs[@]}" -eq 7 ] || fail "row $row ($most pink pixels) has ${#runs[@]} faces, not 7: ${runs[*]}"
read -r first _ <<<"${runs[0]}"
for index in "${!runs[@]}"; do
    read -r start length <<<"${runs[$index]}"
    [ "$length" -ge 85 ] && [ "$length" -le 97 ] || fail "face $((index + 1)) on row $row is $length px wide"
    [ "$start" -eq $((first + 104 * index)) ] ||
        fail "face $((index + 1)) starts at $start, not $((first + 104 * index)): ${runs[*]}"
done
echo "ok: seven faces in a row at the designed size and spacing (row $row: ${runs[*]})"

# The counters: the green of the teams' scores and the red of the round and the wrong answers.
for colour in "#00C000" "#FF0000"; do
    found="$(count_colour "$colour")"
    [ "$found" -gt 300 ] || fail "only $found pixels of the counters' $colour on the screen"
done
echo "ok: the counters' green and red are drawn"

grep -Eiq 'qt\.qpa|could not load|failed to create' "$e2e_tmp/board.log" &&
    fail "the Wayland platform complained: $(cat "$e2e_tmp/board.log")"

/usr/bin/python3 "$here/atspi_exit.py" || fail "could not choose ВЫХОД; board log: $(cat "$e2e_tmp/board.log")"
e2e_wait_exit "$board_pid" 10 || fail "the board did not end after ВЫХОД"
[ "$e2e_status" -eq 0 ] || fail "the board ended with status $e2e_status: $(cat "$e2e_tmp/board.log")"
echo "ok: ВЫХОД ended the board with status 0"
echo "PASS"
