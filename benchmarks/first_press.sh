#!/usr/bin/env bash
# The first press right after start (bench_first_press): number 1 clicked the moment the
# board's first frame is sent, its question naming a 24-megapixel JPEG made by ImageMagick.
# Two starts: the board alone on a 1920x1080 Xvfb (it opens at its designed size), and the
# board with --host-screen on a laptop with a projector (Xorg's dummy driver, two outputs,
# Openbox), where it goes full screen on the projector. Also the start to the first frame
# drawn, seen from the X server (bench_map_watch), for the plain start.
#
# Usage: benchmarks/first_press.sh BUILD   (a build folder with the benchmarks; RUNS=N, 7 by
#                                           default)
# Prints one line per figure: what, median, worst.
set -euo pipefail
build="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
runs="${RUNS:-7}"
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/xorg_dummy.sh"
export HOME="$e2e_tmp/home" XDG_RUNTIME_DIR="$e2e_tmp/run" QT_ACCESSIBILITY=0
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
game="$e2e_tmp/game"
"$build/benchmarks/bench_first_press" "$game" make

# summary WHAT COLUMN FILE: the median and the worst of a column of the runs.
summary() {
    sort -g -k"$2" "$3" | awk -v c="$2" -v w="$1" '{ v[NR] = $c }
        END { if (NR == 0) { print w, "n/a"; exit } m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%s: median %.1f, worst %.1f (%d runs)\n", w, m, v[NR], NR }'
}

# presses WHAT ARGS...: runs the press $runs times and prints its figures.
presses() {
    local what="$1" out="$e2e_tmp/presses-$RANDOM.txt"
    shift
    : >"$out"
    for _ in $(seq "$runs"); do
        timeout 30 "$build/benchmarks/bench_first_press" "$game" "$@" 2>/dev/null >>"$out" || true
    done
    summary "$what: the press to the frame with its picture (ms)" 2 "$out"
    summary "$what: first frame to the frame with its picture (ms)" 3 "$out"
    summary "$what: main() to the first frame (ms)" 1 "$out"
    awk 'NR == 1 { printf "'"$what"': picture area %d x %d\n", $4, $5 }' "$out"
}

e2e_start_xvfb 1920x1080
presses "board alone"
# A host's reach for the key once the board is seen: a quarter of a second.
PRESS_AFTER_MS=250 presses "board alone, pressed 250 ms after its first frame"
drawn="$e2e_tmp/drawn.txt"
: >"$drawn"
(cd "$game" && "$build/benchmarks/bench_map_watch" "$build/triviada" >/dev/null 2>&1) || true
for _ in $(seq $((3 * runs))); do
    (cd "$game" && "$build/benchmarks/bench_map_watch" "$build/triviada" 2>/dev/null) >>"$drawn" || true
done
summary "board alone: start to the first frame drawn, seen by the X server (ms)" 2 "$drawn"
kill "${e2e_pids[@]}" 2>/dev/null || true
e2e_pids=()

e2e_start_xorg_dummy
e2e_output_on DUMMY1 1920x1080 DUMMY0
e2e_start_openbox >/dev/null
presses "on a projector" --host-screen
PRESS_AFTER_MS=250 presses "on a projector, pressed 250 ms after its first frame" --host-screen
