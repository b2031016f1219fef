#!/usr/bin/env bash
# Measures the board against a reference for each figure, measured in the same run, and
# prints one table. Builds what it needs in build/bench. Nothing here passes or fails on a
# figure: the "goal" column only says where each one stands.
#
# Usage: benchmarks/run.sh            (RUNS=N for the number of runs behind each median)
set -euo pipefail

top="$(dirname "$(readlink -f "$0")")/.."
top="$(readlink -f "$top")"
build="$top/build/bench"
runs="${RUNS:-7}"
bench="$build/benchmarks"

for tool in Xvfb xwininfo awk iconv /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/packages-test.txt)" >&2; exit 1; }
done

echo "building in $build ..." >&2
(cd "$top" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "$(nproc)" >&2)
program="$build/triviada"

# The private X server, the clean-up on exit and the scratch folder are the end-to-end
# tests' own.
source "$top/tests/e2e/lib.sh"
work="$e2e_tmp"
trap 'exit 130' INT TERM

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_ACCESSIBILITY=0

# ---------------------------------------------------------------- helpers

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# a / b to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
# "met" or "MISSED": is $1 <= $2?
within() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "MISSED") }'; }
fmt() { awk -v a="$1" -v p="${2:-1}" 'BEGIN { printf "%.*f", p, a }'; }

rows=()
# row MEASURE BOARD REFERENCE RATIO GOAL VERDICT
row() { rows+=("$(printf '%s\t%s\t%s\t%s\t%s\t%s' "$@")"); }

# Elapsed wall time of a command in milliseconds, from bash's own clock (no extra process).
wall_ms() {
    local t0 t1
    t0="$EPOCHREALTIME"
    "$@" >/dev/null
    t1="$EPOCHREALTIME"
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
}

# The summed CPU time of every thread of process $1 so far, in nanoseconds (schedstat).
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}

# Waits until process $1 has its Qt platform plugin loaded, i.e. start-up is past the loader.
wait_platform() {
    local pid="$1" plugin="$2"
    for _ in $(seq 600); do
        grep -q "$plugin" /proc/"$pid"/maps 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# ---------------------------------------------------------------- the servers

e2e_start_xvfb 1280x1024

sink=triviada_bench
pulse=no
if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
    source "$top/tests/e2e/pulse.sh"
    start_pulse "$sink" "$work/pulse.log" && pulse=yes
    e2e_pids+=("$pulse_pid")
fi

small="$work/small"
mkdir -p "$small"
printf '%s\r\n' "Что означает красный сигнал светофора?" "Стоп" \
    "Где переходить улицу?" "По пешеходному переходу" | iconv -f UTF-8 -t CP1251 >"$small/tur"

# ---------------------------------------------------------------- start-up

echo "start-up ..." >&2
start_board=() start_bare=() frame_board=() frame_bare=()
cd "$small"
"$bench/bench_map_watch" "$bench/bench_bare_window" >/dev/null 2>&1 || true # warm the caches
"$bench/bench_map_watch" "$program" >/dev/null 2>&1 || true
for _ in $(seq $((runs + 4))); do
    read -r m f < <("$bench/bench_map_watch" "$program" 2>/dev/null)
    start_board+=("$m") frame_board+=("$f")
    read -r m f < <("$bench/bench_map_watch" "$bench/bench_bare_window" 2>/dev/null)
    start_bare+=("$m") frame_bare+=("$f")
done
cd "$top"
b="$(printf '%s\n' "${start_board[@]}" | median)"
r="$(printf '%s\n' "${start_bare[@]}" | median)"
q="$(ratio "$b" "$r")"
row "start to window mapped, small tur (ms)" "$(fmt "$b")" "$(fmt "$r") bare window" "${q}x" \
    "<= 1.10x" "$(within "$q" 1.10)"
b="$(printf '%s\n' "${frame_board[@]}" | median)"
r="$(printf '%s\n' "${frame_bare[@]}" | median)"
row "start to first frame drawn (ms)" "$(fmt "$b")" "$(fmt "$r") bare window" "$(ratio "$b" "$r")x" \
    "-" "-"

# ---------------------------------------------------------------- a 100 MB question file

echo "loading 100 MB ..." >&2
big="$work/big"
mkdir -p "$big"
# 200 lines of 0.5 MiB: Windows-1251 Russian, and the same words in UTF-8.
phrase="Какой дорожный знак запрещает остановку транспортных средств на этой стороне? "
line_bytes=$((512 * 1024))
# (iconv reads all of its input before it writes: it gets a finite piece.)
awk -v p="$phrase" 'BEGIN { for (n = 0; n < 8000; n++) printf "%s", p }' >"$big/words8"
iconv -f UTF-8 -t CP1251 "$big/words8" >"$big/words1251"
head -c "$line_bytes" "$big/words1251" >"$big/line1251"
# Cut on a whole character: a UTF-8 line with half a letter at its end would read as
# Windows-1251. (iconv drops the half letter, and says so in its status.)
head -c "$line_bytes" "$big/words8" >"$big/cut8"
iconv -f UTF-8 -t UTF-8 -c "$big/cut8" >"$big/line8" 2>/dev/null || true
for enc in 1251 8; do
    for _ in $(seq 200); do
        cat "$big/line$enc"
        printf '\r\n'
    done >"$big/tur$enc"
done
cat "$big/tur1251" "$big/tur8" >/dev/null # into the page cache

for enc in 1251 8; do
    file="$big/tur$enc"
    size="$(stat -c %s "$file")"
    loads=() cats=() calls=()
    wall_ms "$bench/bench_load_tur" "$file" >/dev/null
    for _ in $(seq "$runs"); do
        cats+=("$(wall_ms cat "$file")")
        loads+=("$(wall_ms "$bench/bench_load_tur" "$file")")
        calls+=("$("$bench/bench_load_tur" "$file" | awk '{ print $2 }')")
    done
    c="$(printf '%s\n' "${cats[@]}" | median)"
    l="$(printf '%s\n' "${loads[@]}" | median)"
    k="$(printf '%s\n' "${calls[@]}" | median)"
    q="$(ratio "$l" "$c")"
    name="Windows-1251"
    [ "$enc" = 8 ] && name="UTF-8"
    row "load 100 MB tur, $name (ms; loader call alone $(fmt "$k"))" "$(fmt "$l")" "$(fmt "$c") cat" \
        "${q}x" "<= 3x" "$(within "$q" 3)"
    # The floor under any loader on this machine: fresh memory for the decoded texts (two
    # bytes a character), written once.
    chars="$(iconv -f "$([ "$enc" = 8 ] && echo UTF-8 || echo CP1251)" -t UTF-16LE "$file" | wc -c)"
    touches=()
    for _ in $(seq "$runs"); do
        touches+=("$("$bench/bench_load_tur" --touch "$chars")")
    done
    t="$(printf '%s\n' "${touches[@]}" | median)"
    row "  floor: write $(fmt "$(awk -v c="$chars" 'BEGIN { print c / 1048576 }')" 0) MiB of fresh memory (ms)" \
        "$(fmt "$k") loader call" "$(fmt "$t") memset" "$(ratio "$k" "$t")x" "-" "-"

    # Peak memory of the loader process, less its own base on a tiny file, against the file.
    peak=() base=()
    for _ in $(seq 3); do
        peak+=("$(/usr/bin/time -f '%M' "$bench/bench_load_tur" "$file" 2>&1 >/dev/null | tail -n1)")
        base+=("$(/usr/bin/time -f '%M' "$bench/bench_load_tur" "$small/tur" 2>&1 >/dev/null | tail -n1)")
    done
    p="$(printf '%s\n' "${peak[@]}" | median)"
    s="$(printf '%s\n' "${base[@]}" | median)"
    q="$(awk -v p="$p" -v s="$s" -v f="$size" 'BEGIN { printf "%.2f", (p - s) * 1024 / f }')"
    row "peak memory, loader, $name (MiB above base)" "$(fmt "$(awk -v p="$p" -v s="$s" 'BEGIN { print (p - s) / 1024 }')")" \
        "$(fmt "$(awk -v f="$size" 'BEGIN { print f / 1048576 }')") file; base $(fmt "$(awk -v s="$s" 'BEGIN { print s / 1024 }')")" \
        "${q}x" "<= 2.5x" "$(within "$q" 2.5)"
done

# The whole program on the Windows-1251 file, offscreen: peak memory until the board is up.
prog_peak() {
    local dir="$1" out="$2" tpid child
    (cd "$dir" && QT_QPA_PLATFORM=offscreen exec /usr/bin/time -f '%M' -o "$out" "$program" \
        >/dev/null 2>&1) &
    tpid=$!
    child=""
    for _ in $(seq 100); do
        child="$(pgrep -P "$tpid" | head -n1)" && [ -n "$child" ] && break
        sleep 0.05
    done
    [ -n "$child" ] && wait_platform "$child" libqoffscreen && sleep 0.5
    [ -n "$child" ] && kill -TERM "$child" 2>/dev/null
    wait "$tpid" 2>/dev/null || true
    tail -n1 "$out"
}
mkdir -p "$work/prog"
cp "$big/tur1251" "$work/prog/tur"
peak=() base=()
for n in $(seq 3); do
    peak+=("$(prog_peak "$work/prog" "$work/prog/rss$n")")
    base+=("$(prog_peak "$small" "$work/small/rss$n")")
done
p="$(printf '%s\n' "${peak[@]}" | median)"
s="$(printf '%s\n' "${base[@]}" | median)"
size="$(stat -c %s "$big/tur1251")"
q="$(awk -v p="$p" -v s="$s" -v f="$size" 'BEGIN { printf "%.2f", (p - s) * 1024 / f }')"
row "peak memory, whole program offscreen (MiB above base)" \
    "$(fmt "$(awk -v p="$p" -v s="$s" 'BEGIN { print (p - s) / 1024 }')")" \
    "$(fmt "$(awk -v f="$size" 'BEGIN { print f / 1048576 }')") file; base $(fmt "$(awk -v s="$s" 'BEGIN { print s / 1024 }')")" \
    "${q}x" "<= 2.5x" "$(within "$q" 2.5)"
rm -rf "$big" "$work/prog"

# ---------------------------------------------------------------- a click with a 1 MB question

echo "click and paint ..." >&2
"$bench/bench_click_paint" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/click.csv"
click_ms() { awk -F, -v name="\"$1/iterations:20_median\"" '$1 == name { print $3 }' "$work/click.csv"; }
b="$(click_ms BM_ClickShowsQuestion1MB)"
r="$(click_ms BM_ClickShowsShortQuestion)"
row "click to 1 MB question painted (ms)" "$(fmt "$b" 2)" "$(fmt "$r" 2) short question" \
    "$(ratio "$b" "$r")x" "<= 16 ms" "$(within "$b" 16)"
b="$(click_ms BM_ClickShowsQuestion4000)"
row "click to 4000-character question painted (ms)" "$(fmt "$b" 2)" "$(fmt "$r" 2) short question" \
    "$(ratio "$b" "$r")x" "<= 16 ms" "$(within "$b" 16)"

# ---------------------------------------------------------------- the countdown

echo "countdown ..." >&2
countdowns=5
# countdown_rows FILE WHAT: the rows of one run of bench_countdown.
countdown_rows() {
    local file="$1" what="$2" tick_med tick_max gong_med gong_max drift count
    # Columns: countdown, k, name, offset from k seconds after the click.
    tick_med="$(awk '$3 == "tik" { print $4 }' "$file" | median)"
    tick_max="$(awk '$3 == "tik" { v = $4 < 0 ? -$4 : $4; if (v > m) m = v } END { print m + 0 }' "$file")"
    gong_med="$(awk '$3 == "gong" { print $4 }' "$file" | median)"
    gong_max="$(awk '$3 == "gong" { v = $4 < 0 ? -$4 : $4; if (v > m) m = v } END { print m + 0 }' "$file")"
    # Drift: the fifth tick's offset less the first's, within each countdown; the largest.
    drift="$(awk '$3 == "tik" && $2 == 1 { f[$1] = $4 } $3 == "tik" && $2 == 5 { l[$1] = $4 }
        END { for (c in f) { d = l[c] - f[c]; if (d < 0) d = -d; if (d > m) m = d } print m + 0 }' "$file")"
    count="$(awk 'END { print NR }' "$file")"
    row "tick offset from k x 1000 ms, $countdowns countdowns$what (ms)" "max |$(fmt "$tick_max" 2)|" \
        "median $(fmt "$tick_med" 2)" "-" "<= 5 ms" "$(within "$tick_max" 5)"
    row "gong offset from 6000 ms$what (ms)" "max |$(fmt "$gong_max" 2)|" "median $(fmt "$gong_med" 2)" "-" \
        "<= 5 ms" "$(within "$gong_max" 5)"
    row "drift, tick 5 less tick 1$what (ms)" "$(fmt "$drift" 2)" "$count sounds" "-" "none growing" \
        "$(within "$drift" 2)"
}
"$bench/bench_countdown" "$countdowns" 2>/dev/null >"$work/countdown.txt"
countdown_rows "$work/countdown.txt" ""
# The same with the game journal written and synced at every event, on the build's disk
# (the scratch folder may be in memory).
state="$build/journal-bench"
rm -rf "$state"
"$bench/bench_countdown" "$countdowns" "$state" 2>/dev/null >"$work/countdown-journal.txt"
countdown_rows "$work/countdown-journal.txt" ", journal written"

echo "journal ..." >&2
"$bench/bench_journal_write" "$state" 2>/dev/null >"$work/journal.txt"
rm -rf "$state"
figure() { awk -v w="$1" -v c="$2" '$1 == w { print $c }' "$work/journal.txt"; }
row "journal line written and synced (us)" "median $(figure write 2)" "worst $(figure write 3)" "-" \
    "<= 16000 us" "$(within "$(figure write 3)" 16000)"
row "judge click with its journal line (us)" \
    "median $(figure journaled 2), worst $(figure journaled 3)" \
    "median $(figure judgment 2), worst $(figure judgment 3) without" "-" "<= 16000 us" \
    "$(within "$(figure journaled 3)" 16000)"
row "Ctrl+Z at the end of a 100-question game (us)" "$(figure undo 2)" "$(figure undo 3) at its start" \
    "-" "<= 100000 us" "$(within "$(figure undo 2)" 100000)"

# ---------------------------------------------------------------- the board running for real

# Starts the program or the reference in $small; waits for its window; sets app_pid, app_win.
start_app() {
    (cd "$small" && exec "$@" >/dev/null 2>&1) &
    app_pid=$!
    e2e_pids+=("$app_pid")
    app_win=""
    for _ in $(seq 400); do
        app_win="$(xwininfo -name 'ТРИВИАДА' 2>/dev/null | awk '/Window id:/ { print $4 }')" || true
        [ -n "$app_win" ] && return 0
        sleep 0.05
    done
    return 1
}
stop_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

echo "tick sound ..." >&2
if [ "$pulse" != yes ] || ! command -v parecord >/dev/null; then
    row "tick sound onset after its figure (ms)" "n/a (no PulseAudio)" "-" "-" "<= 10 ms" "-"
elif [ "$(nm -C "$program" | grep -c 'PulseSound::play')" = 0 ]; then
    row "tick sound onset after its figure (ms)" "n/a (sound layer not built)" "-" "-" "<= 10 ms" "-"
else
    cp "$top/examples/tik.wav" "$top/examples/gong.wav" "$small/"
    onsets=()
    for _ in $(seq 3); do
        start_app "$program" || { echo "the board did not open" >&2; exit 1; }
        menu="$(( $(xwininfo -id "$app_win" | awk '/Height:/ { print $2 }') - 616 ))"
        sleep 0.5
        coproc ONSET { "$bench/bench_sound_onset" "$app_win" 328 $((56 + menu)) 145 153 7.5 \
            "$sink.monitor" 2>/dev/null; }
        onset_pid="$ONSET_PID" # bash forgets it once the coprocess has ended
        read -r ready <&"${ONSET[0]}"
        [ "$ready" = ready ] || { echo "the recorder did not start" >&2; exit 1; }
        # Number "1": client 72,392 from the client area's top-left at 181,85.
        xdotool mousemove 253 477 click 1
        while read -r n offset; do
            onsets+=("$n $offset")
        done <&"${ONSET[0]}"
        wait "$onset_pid" 2>/dev/null || true
        stop_app
    done
    rm -f "$small/tik.wav" "$small/gong.wav"
    printf '%s\n' "${onsets[@]}" >"$work/onsets.txt"
    heard="$(awk '$1 <= 5 && $2 != "none"' "$work/onsets.txt" | wc -l)"
    missing="$(awk '$2 == "none"' "$work/onsets.txt" | wc -l)"
    t_med="$(awk '$1 <= 5 && $2 != "none" { print $2 }' "$work/onsets.txt" | median)"
    # Signed: a sound may start before its figure is drawn (negative), which is no lateness.
    t_max="$(awk '$1 <= 5 && $2 != "none" { print $2 }' "$work/onsets.txt" | sort -g | tail -n1)"
    t_min="$(awk '$1 <= 5 && $2 != "none" { print $2 }' "$work/onsets.txt" | sort -g | head -n1)"
    g_med="$(awk '$1 == 6 && $2 != "none" { print $2 }' "$work/onsets.txt" | median)"
    verdict="$(within "${t_max:-999}" 10)"
    [ "$missing" -eq 0 ] || verdict="MISSED ($missing silent)"
    row "tick sound onset after its figure, $heard ticks (ms)" \
        "max $(fmt "${t_max:-0}"), min $(fmt "${t_min:-0}")" \
        "median $(fmt "$t_med"); gong $(fmt "$g_med")" "-" "<= 10 ms" "$verdict"
fi

echo "idle ..." >&2
idle_seconds=10
idle_cpu() {
    start_app "$@" || { echo "no window from $1" >&2; exit 1; }
    sleep 2
    local before after
    before="$(cpu_ns "$app_pid")"
    sleep "$idle_seconds"
    after="$(cpu_ns "$app_pid")"
    stop_app
    awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f\n", (b - a) / 1e6 }'
}
idle_board=() idle_bare=()
for _ in $(seq 3); do
    idle_board+=("$(idle_cpu "$program")")
    idle_bare+=("$(idle_cpu "$bench/bench_bare_window")")
done
b="$(printf '%s\n' "${idle_board[@]}" | median)"
r="$(printf '%s\n' "${idle_bare[@]}" | median)"
row "idle CPU in ${idle_seconds} s, waiting for a number (ms)" "$(fmt "$b" 2)" "$(fmt "$r" 2) bare window" \
    "-" "<= 5 ms" "$(within "$b" 5)"

# Wake-ups: the system calls that wait, counted by strace on the running program, and the
# timer events the board's own event loop delivers (in-process probe).
if command -v strace >/dev/null; then
    start_app "$program"
    sleep 2
    timeout -s INT "$idle_seconds" strace -f -c -o "$work/strace.txt" -p "$app_pid" 2>/dev/null || true
    stop_app
    waits="$(awk '$NF ~ /^(poll|ppoll|select|pselect6|epoll_wait|epoll_pwait|futex|nanosleep|clock_nanosleep)$/ { n += $4 } END { print n + 0 }' "$work/strace.txt")"
    calls="$(awk '$NF == "total" { print $4 }' "$work/strace.txt")"
else
    waits="n/a" calls="n/a"
fi
"$bench/bench_idle_probe" "$idle_seconds" >"$work/probe.txt" 2>/dev/null
active="$(awk '$1 == "timer1_active" { print ($2 ? "running" : "stopped") }' "$work/probe.txt")"
tevents="$(awk '$1 == "timer_events" { print $2 }' "$work/probe.txt")"
verdict=met
[ "$active" = stopped ] && [ "$tevents" = 0 ] || verdict=MISSED
row "idle: Timer1; timer events; waiting syscalls in ${idle_seconds} s" "$active; $tevents; $waits" \
    "${calls:-0} syscalls in all" "-" "stopped; 0" "$verdict"

# ---------------------------------------------------------------- output
printf '\n'
{
    printf 'measure\tboard\treference\tratio\tgoal\tverdict\n'
    printf '%s\n' "${rows[@]}"
} | awk -F'\t' '{ for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NF }
    END { for (r = 1; r <= NR; r++) { line = ""; for (i = 1; i <= n; i++) line = line sprintf("%-" w[i] "s  ", cell[r, i]); sub(/ +$/, "", line); print line } }'
printf '\n%s, %s cores, %s; medians of %s runs\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(nproc)" \
    "$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)" "$runs"
