#!/usr/bin/env bash
# The figures of the journal on a slow disk and of the idle board with and without a sound
# server, in the rows of benchmarks/README.md. Builds what it needs in build/bench.
#   - a judge button's click to its frame, the journal's fsync made to take 0, 0.3 s and 2 s
#     by the disk fault shim, and how long after the last judgment its line is on disk;
#   - the CPU time and wake-ups of a board idle for 30 s, with a sound server and without.
# Usage: benchmarks/journal_disk.sh     (RUNS=N runs behind each median, JOBS=N build jobs)
set -euo pipefail

top="$(readlink -f "$(dirname "$(readlink -f "$0")")/..")"
build="$top/build/bench"
runs="${RUNS:-3}"
bench="$build/benchmarks"
echo "building in $build ..." >&2
(cd "$top" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "${JOBS:-$(nproc)}" >&2)

source "$top/tests/e2e/lib.sh"
source "$top/tests/e2e/pulse.sh"
work="$e2e_tmp"
trap 'exit 130' INT TERM
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_ACCESSIBILITY=0
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM
e2e_start_xvfb 1280x1024

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fmt() { awk -v a="$1" -v p="${2:-1}" 'BEGIN { printf "%.*f", p, a }'; }

echo "| measure | median | worst | line on disk after the last judgment |"
echo "|---|---|---|---|"
# On the build's disk: the scratch folder may be in memory.
state="$build/journal-disk-bench"
for delay in ${DELAYS:-0 300 2000}; do
    medians=() worsts=() saved=()
    for _ in $(seq "$runs"); do
        rm -rf "$state"
        LD_PRELOAD="$bench/libbench_disk_faults.so" TRIVIADA_FAULT_PATH="$state" \
            TRIVIADA_FAULT_CALLS=fsync,fdatasync TRIVIADA_FAULT_DELAY_MS="$delay" \
            "$bench/bench_judgment_frame" "$state" 14 2>/dev/null >"$work/frame.txt"
        medians+=("$(awk '$1 == "frame" { print $2 }' "$work/frame.txt")")
        worsts+=("$(awk '$1 == "frame" { print $3 }' "$work/frame.txt")")
        saved+=("$(awk '$1 == "saved" { print $2 }' "$work/frame.txt")")
    done
    m="$(printf '%s\n' "${medians[@]}" | median)"
    w="$(printf '%s\n' "${worsts[@]}" | sort -g | tail -n1)"
    s="$(printf '%s\n' "${saved[@]}" | median)"
    echo "| judge click to its frame, fsync $(fmt "$(awk -v d="$delay" 'BEGIN { print d / 1000 }')" 1) s (ms) | $(fmt "$(awk -v a="$m" 'BEGIN { print a / 1000 }')" 2) | $(fmt "$(awk -v a="$w" 'BEGIN { print a / 1000 }')" 2) | $(fmt "$(awk -v a="$s" 'BEGIN { print a / 1000 }')" 0) ms |"
done
rm -rf "$state"

echo
echo "| idle 30 s, waiting for a number | CPU (ms) | wake-ups |"
echo "|---|---|---|"
game="$work/game"
mkdir -p "$game"
printf 'Q1\nA1\n' >"$game/tur"
start_pulse triviada_bench "$work/pulse.log" >/dev/null || { echo "PulseAudio did not start" >&2; exit 1; }
e2e_pids+=("$pulse_pid")
cost() {
    local ns switches
    ns="$(cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }')"
    switches="$(cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }')"
    echo "$ns $switches"
}
mkdir -p "$work/none/pulse"
for server in "with a sound server|$PULSE_SERVER" "without one|unix:$work/none/pulse/native"; do
    what="${server%%|*}"
    cpu=() wakes=()
    for _ in $(seq "$runs"); do
        PULSE_SERVER="${server#*|}" e2e_start_board "$build/triviada" "$game" "$work/board.log" \
            >/dev/null || { echo "the board did not open" >&2; exit 1; }
        sleep 3
        read -r ns0 sw0 <<<"$(cost "$board_pid")"
        sleep 30
        read -r ns1 sw1 <<<"$(cost "$board_pid")"
        kill "$board_pid"
        wait "$board_pid" 2>/dev/null || true
        cpu+=("$(awk -v a="$ns0" -v b="$ns1" 'BEGIN { print (b - a) / 1e6 }')")
        wakes+=("$((sw1 - sw0))")
    done
    echo "| $what | $(fmt "$(printf '%s\n' "${cpu[@]}" | median)" 2) | $(printf '%s\n' "${wakes[@]}" | median) |"
done
