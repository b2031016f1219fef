#!/usr/bin/env bash
# Measures the board against a reference for each figure, measured in the same run, and
# prints one table. Builds what it needs in build/bench. Nothing here passes or fails on a
# figure: the "goal" column only says where each one stands.
#
# Usage: benchmarks/run.sh     (RUNS=N for the number of runs behind each median, JOBS=N for
#                              the build's parallel jobs)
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
(cd "$top" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "${JOBS:-$(nproc)}" >&2)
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

# The board against the fair reference (its first picture with plain Qt widgets) and the bare
# one (a titled window that draws nothing), in interleaved rounds: the machine's drift falls on
# all three alike.
echo "start-up ..." >&2
programs=("$program" "$bench/bench_fair_window" "$bench/bench_bare_window")
declare -A mapped=() drawn=()
cd "$small"
for p in "${programs[@]}"; do
    "$bench/bench_map_watch" "$p" >/dev/null 2>&1 || true # warm the caches
done
for _ in $(seq $((3 * runs))); do
    for n in "${!programs[@]}"; do
        # A round the watcher could not time (the program drew nothing in time) is left out.
        if read -r m f < <("$bench/bench_map_watch" "${programs[$n]}" 2>>"$work/map_watch.log"); then
            mapped[$n]+="$m " drawn[$n]+="$f "
        fi
    done
done
cd "$top"
med_of() { tr ' ' '\n' <<<"$1" | grep . | median; }
frame_board="$(med_of "${drawn[0]}")" frame_fair="$(med_of "${drawn[1]}")"
frame_bare="$(med_of "${drawn[2]}")"
q="$(ratio "$frame_board" "$frame_fair")"
row "start to first frame drawn, small tur (ms)" "$(fmt "$frame_board")" \
    "$(fmt "$frame_fair") fair window" "${q}x" "<= 1.05x" "$(within "$q" 1.05)"
q="$(ratio "$frame_board" "$frame_bare")"
row "start to first frame drawn (ms)" "$(fmt "$frame_board")" "$(fmt "$frame_bare") bare window" \
    "${q}x" "<= 1.10x" "$(within "$q" 1.1)"
# The shared libraries each program maps as it starts, before any it opens itself.
libs_board="$(ldd "$program" | wc -l)" libs_bare="$(ldd "$bench/bench_bare_window" | wc -l)"
row "shared libraries mapped at start (ldd)" "$libs_board" "$libs_bare bare window" \
    "$(ratio "$libs_board" "$libs_bare")x" "-" "-"
map_board="$(med_of "${mapped[0]}")" map_fair="$(med_of "${mapped[1]}")"
map_bare="$(med_of "${mapped[2]}")"
row "start to window mapped (ms)" "$(fmt "$map_board")" "$(fmt "$map_fair") fair window" \
    "$(ratio "$map_board" "$map_fair")x" "-" "-"
row "start to window mapped (ms)" "$(fmt "$map_board")" "$(fmt "$map_bare") bare window" \
    "$(ratio "$map_board" "$map_bare")x" "-" "-"

# ---------------------------------------------------------------- the loader against cat

echo "loading 1 MB to 1 GB ..." >&2
big="$work/big"
mkdir -p "$big"
phrase="Какой дорожный знак запрещает остановку транспортных средств на этой стороне? "
phrase1251="$(printf '%s' "$phrase" | iconv -f UTF-8 -t CP1251)"
# A line of about $2 bytes of the phrase in encoding $1 (8 or 1251), cut after a whole phrase
# so that no UTF-8 letter is cut in two.
line_of() {
    local text="$phrase"
    [ "$1" = 1251 ] && text="$phrase1251"
    local each
    each="$(printf '%s' "$text" | wc -c)"
    # yes and tr end on the broken pipe once head has its bytes.
    yes "$text" | tr -d '\n' | head -c $(($2 / each * each)) || true
}
# make_tur FILE ENCODING BYTES SHAPE: 200 lines of BYTES / 200, or ("line") one question line
# of BYTES and a short answer.
make_tur() {
    local file="$1" enc="$2" bytes="$3" shape="$4"
    if [ "$shape" = line ]; then
        { line_of "$enc" "$bytes"; printf '\r\n'; line_of "$enc" 100; printf '\r\n'; } >"$file"
        return
    fi
    line_of "$enc" $((bytes / 200)) >"$big/line"
    for _ in $(seq 200); do
        cat "$big/line"
        printf '\r\n'
    done >"$file"
}
# Peak resident memory of a command, in KiB, the median of three runs.
peak_kb() {
    for _ in 1 2 3; do
        /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n1
    done | median
}
base_kb="$(peak_kb "$bench/bench_load_tur" "$small/tur")"

for size in 1 10 100 1000; do
    for shape in "1251 lines" "8 lines" "1251 line"; do
        read -r enc form <<<"$shape"
        file="$big/tur"
        make_tur "$file" "$enc" $((size * 1000 * 1000)) "$form"
        cat "$file" >/dev/null # into the page cache
        bytes="$(stat -c %s "$file")"
        name="$([ "$enc" = 8 ] && echo UTF-8 || echo Windows-1251)"
        what="$([ "$form" = line ] && echo "one line" || echo "200 lines")"
        label="$size MB"
        [ "$size" = 1000 ] && label="1 GB"
        # Small files vary most from run to run, and cost least: three times the runs.
        rounds=$((3 * runs))
        [ "$size" = 1000 ] && rounds="$runs"
        loads=() cats=() calls=()
        wall_ms "$bench/bench_load_tur" "$file" >/dev/null
        for _ in $(seq "$rounds"); do
            cats+=("$(wall_ms cat "$file")")
            loads+=("$(wall_ms "$bench/bench_load_tur" "$file")")
            calls+=("$("$bench/bench_load_tur" "$file" 2>/dev/null | awk '{ print $2 }')")
        done
        c="$(printf '%s\n' "${cats[@]}" | median)"
        l="$(printf '%s\n' "${loads[@]}" | median)"
        k="$(printf '%s\n' "${calls[@]}" | grep . | median)"
        q="$(ratio "$l" "$c")"
        goal="-" verdict="-"
        [ "$size" = 100 ] && goal="<= 2x" verdict="$(within "$q" 2)"
        row "load $label, $name, $what (ms; loader call $(fmt "$k"))" "$(fmt "$l")" "$(fmt "$c" 2) cat" \
            "${q}x" "$goal" "$verdict"
        # Peak memory of the loader, less its own base on a tiny file, against the file.
        p="$(peak_kb "$bench/bench_load_tur" "$file")"
        q="$(awk -v p="$p" -v s="$base_kb" -v f="$bytes" 'BEGIN { printf "%.2f", (p - s) * 1024 / f }')"
        row "  peak memory above base (MiB)" "$(fmt "$(awk -v p="$p" -v s="$base_kb" 'BEGIN { print (p - s) / 1024 }')")" \
            "$(fmt "$(awk -v f="$bytes" 'BEGIN { print f / 1048576 }')") file; base $(fmt "$(awk -v s="$base_kb" 'BEGIN { print s / 1024 }')")" \
            "${q}x" "<= 1.1x" "$(within "$q" 1.1)"
        rm -f "$file"
    done
done
make_tur "$big/tur1251" 1251 $((100 * 1000 * 1000)) lines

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
    "${q}x" "<= 1.1x" "$(within "$q" 1.1)"

# The board started on one 100 MB question line, against the same board on the small file and
# the bare window, in interleaved rounds: the difference is the load, which stands against
# cat of the file, measured beside it.
echo "start-up on one 100 MB line ..." >&2
mkdir -p "$work/line"
make_tur "$work/line/tur" 1251 $((100 * 1000 * 1000)) line
cat "$work/line/tur" >/dev/null
line_programs=("$work/line:$program" "$small:$program" "$small:$bench/bench_bare_window")
declare -A line_drawn=()
for p in "${line_programs[@]}"; do
    (cd "${p%%:*}" && "$bench/bench_map_watch" "${p#*:}" >/dev/null 2>&1) || true
done
line_cats=""
for _ in $(seq $((3 * runs))); do
    for n in "${!line_programs[@]}"; do
        p="${line_programs[$n]}"
        if read -r _ f < <(cd "${p%%:*}" && "$bench/bench_map_watch" "${p#*:}" 2>>"$work/map_watch.log"); then
            line_drawn[$n]+="$f "
        fi
    done
    line_cats+="$(wall_ms cat "$work/line/tur") "
done
frame_line="$(tr ' ' '\n' <<<"${line_drawn[0]}" | grep . | median)"
frame_small="$(tr ' ' '\n' <<<"${line_drawn[1]}" | grep . | median)"
frame_bare2="$(tr ' ' '\n' <<<"${line_drawn[2]}" | grep . | median)"
cat_line="$(tr ' ' '\n' <<<"$line_cats" | grep . | median)"
row "start to first frame, one 100 MB question line (ms)" "$(fmt "$frame_line")" \
    "$(fmt "$frame_bare2") bare window" "$(ratio "$frame_line" "$frame_bare2")x" "-" "-"
load_share="$(awk -v a="$frame_line" -v b="$frame_small" 'BEGIN { print a - b }')"
q="$(ratio "$load_share" "$cat_line")"
row "  its load: less the board on a small tur, $(fmt "$frame_small") (ms)" "$(fmt "$load_share")" \
    "$(fmt "$cat_line" 2) cat" "${q}x" "<= 2x" "$(within "$q" 2)"
rm -rf "$work/line"
rm -rf "$big" "$work/prog"

# ---------------------------------------------------------------- a click with a long question

echo "click and paint ..." >&2
# Google Benchmark gives a median only over two repetitions or more.
"$bench/bench_click_paint" --benchmark_repetitions="$((runs < 2 ? 2 : runs))" \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/click.csv"
click_ms() {
    awk -F, -v name="$1" '$1 ~ "^\"" name "/iterations:[0-9]+/manual_time_median\"$" { print $3 }' \
        "$work/click.csv"
}
r="$(click_ms BM_ClickShowsShortQuestion)"
for case in "Question1MB 1 MB question" "Question4000 4000-character question" \
    "Question100MBFromFile 100 MB question read from a file"; do
    read -r name what <<<"$case"
    b="$(click_ms "BM_ClickShows$name")"
    if [ -z "$b" ] || [ -z "$r" ]; then
        row "click to the frame with a $what (ms)" "n/a" "-" "-" "<= 16 ms" "-"
        continue
    fi
    row "click to the frame with a $what (ms)" "$(fmt "$b" 2)" "$(fmt "$r" 2) short question" \
        "$(ratio "$b" "$r")x" "<= 16 ms" "$(within "$b" 16)"
done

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
# A countdown's tick over a question's picture against one over the street.
"$bench/bench_countdown_picture" 2>/dev/null >"$work/countdown-picture.txt"
tick() { awk -v w="$1" '$1 == w { print $2 }' "$work/countdown-picture.txt"; }
row "countdown tick over a picture, 3840x2160 (us CPU)" "$(tick over)" "$(tick street) over the street" \
    "$(ratio "$(tick over)" "$(tick street)")x" "<= 1.2x" \
    "$(within "$(awk -v a="$(tick over)" -v b="$(tick street)" 'BEGIN { print a / b }')" 1.2)"
row "countdown second over an animated picture, 10 fps (us CPU)" "$(tick animated_second)" \
    "$(tick still_second) over a still one" "$(ratio "$(tick animated_second)" "$(tick still_second)")x" "-" "-"
row "the same, frames a third of the area's size (us CPU)" "$(tick upscaled_second)" \
    "$(tick still_second) over a still one" "$(ratio "$(tick upscaled_second)" "$(tick still_second)")x" "-" "-"

echo "phones ..." >&2
"$bench/bench_phone_tap" 2>/dev/null >"$work/phones.txt"
tap_med="$(awk '$1 == "tap" { print $2 }' "$work/phones.txt" | median)"
tap_max="$(awk '$1 == "tap" { if ($2 > m) m = $2 } END { print m + 0 }' "$work/phones.txt")"
row "phone tap to the board's frame, loopback (ms)" "median $(fmt "$tap_med" 2)" "worst $(fmt "$tap_max" 2)" \
    "-" "<= 50 ms" "$(within "$tap_max" 50)"
connected="$(awk '$1 == "phones" { print $2 }' "$work/phones.txt")"
awk '$1 ~ /^[0-9]+$/' "$work/phones.txt" >"$work/phones-countdown.txt"
countdowns=3 countdown_rows "$work/phones-countdown.txt" ", $connected phones on, teams pressing"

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
    # tick_onsets SECONDS ROUNDS: the countdown of that length, heard ROUNDS times; its ticks
    # (figures SECONDS - 1 to 0, then the gong) as "n offset" lines in $work/onsets.txt.
    tick_onsets() {
        local seconds="$1" rounds="$2" n offset ready
        [ "$seconds" -eq 5 ] || printf 'отсчёт = %d\n' "$seconds" >"$small/tur.настройки"
        onsets=()
        for _ in $(seq "$rounds"); do
            start_app "$program" || { echo "the board did not open" >&2; exit 1; }
            menu="$(( $(xwininfo -id "$app_win" | awk '/Height:/ { print $2 }') - 616 ))"
            sleep 0.5
            coproc ONSET { "$bench/bench_sound_onset" "$app_win" 328 $((56 + menu)) 145 153 \
                "$((seconds + 2)).5" "$sink.monitor" 2>/dev/null; }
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
        rm -f "$small/tur.настройки"
        printf '%s\n' "${onsets[@]}" >"$work/onsets.txt"
    }
    # onset_row SECONDS: the row of the ticks and the gong of a countdown of that length.
    onset_row() {
        local ticks="$1" heard missing t_med t_max t_min g_med verdict
        heard="$(awk -v t="$ticks" '$1 <= t && $2 != "none"' "$work/onsets.txt" | wc -l)"
        missing="$(awk '$2 == "none"' "$work/onsets.txt" | wc -l)"
        t_med="$(awk -v t="$ticks" '$1 <= t && $2 != "none" { print $2 }' "$work/onsets.txt" | median)"
        # Signed: a sound may start before its figure is drawn (negative), which is no lateness.
        t_max="$(awk -v t="$ticks" '$1 <= t && $2 != "none" { print $2 }' "$work/onsets.txt" | sort -g | tail -n1)"
        t_min="$(awk -v t="$ticks" '$1 <= t && $2 != "none" { print $2 }' "$work/onsets.txt" | sort -g | head -n1)"
        g_med="$(awk -v g="$((ticks + 1))" '$1 == g && $2 != "none" { print $2 }' "$work/onsets.txt" | median)"
        verdict="$(within "${t_max:-999}" 10)"
        [ "$missing" -eq 0 ] || verdict="MISSED ($missing silent)"
        row "tick sound onset after its figure, ${ticks}-s countdown, $heard ticks (ms)" \
            "max $(fmt "${t_max:-0}"), min $(fmt "${t_min:-0}")" \
            "median $(fmt "$t_med"); gong $(fmt "$g_med")" "-" "<= 10 ms" "$verdict"
    }
    tick_onsets 5 3
    onset_row 5
    # The host's own length, from the game's settings: the 15-s countdown heard once.
    tick_onsets 15 1
    onset_row 15
    rm -f "$small/tik.wav" "$small/gong.wav"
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

# ---------------------------------------------------------------- question pictures

# 100 questions, each naming a 24-megapixel JPEG and a detailed SVG (bench_pictures make), on a
# 1920x1080 X server of their own: start to the first frame against the same game without
# the names; a number's click to the frame with its picture, and ОТВЕТ's to the answer's,
# on a board the size of the screen; the peak memory of a whole game against the game
# without pictures.
echo "question pictures ..." >&2
pictures="$work/pictures"
mkdir -p "$pictures/plain"
"$bench/bench_pictures" "$pictures" make
cp "$pictures/tur-plain" "$pictures/plain/tur"
e2e_start_xvfb 1920x1080
for p in "$pictures" "$pictures/plain"; do
    (cd "$p" && "$bench/bench_map_watch" "$program" >/dev/null 2>&1) || true
done
drawn_pictures="" drawn_plain=""
for _ in $(seq $((3 * runs))); do
    if read -r _ f < <(cd "$pictures" && "$bench/bench_map_watch" "$program" 2>>"$work/map_watch.log"); then
        drawn_pictures+="$f "
    fi
    if read -r _ f < <(cd "$pictures/plain" && "$bench/bench_map_watch" "$program" 2>>"$work/map_watch.log"); then
        drawn_plain+="$f "
    fi
done
a="$(med_of "$drawn_pictures")" b="$(med_of "$drawn_plain")"
q="$(ratio "$a" "$b")"
row "start to first frame, 100 questions with pictures (ms)" "$(fmt "$a")" \
    "$(fmt "$b") without pictures" "${q}x" "within noise" "-"
clicks=() worsts=() answers=() aworsts=() late=0 peak_pictures=() peak_plain=()
for _ in $(seq "$runs"); do
    read -r cm cw am aw nr pk < <("$bench/bench_pictures" "$pictures" pictures 2>/dev/null) || continue
    clicks+=("$cm") worsts+=("$cw") answers+=("$am") aworsts+=("$aw") peak_pictures+=("$pk")
    late=$((late + nr))
    read -r _ _ _ _ _ pk < <("$bench/bench_pictures" "$pictures" plain 2>/dev/null) || continue
    peak_plain+=("$pk")
done
if [ "${#clicks[@]}" -gt 0 ]; then
    cm="$(printf '%s\n' "${clicks[@]}" | median)" cw="$(printf '%s\n' "${worsts[@]}" | sort -g | tail -n1)"
    am="$(printf '%s\n' "${answers[@]}" | median)" aw="$(printf '%s\n' "${aworsts[@]}" | sort -g | tail -n1)"
    row "click to the frame with its picture, 1920x1080, median (ms)" "$(fmt "$cm" 2)" \
        "$late of $((100 * ${#clicks[@]})) clicks before it was ready" "-" "<= 16 ms" "$(within "$cm" 16)"
    row "click to the frame with its picture, 1920x1080, worst (ms)" "$(fmt "$cw" 2)" "-" "-" \
        "<= 33 ms" "$(within "$cw" 33)"
    row "ОТВЕТ to the frame with the answer's SVG, median; worst (ms)" "$(fmt "$am" 2); $(fmt "$aw" 2)" \
        "-" "-" "-" "-"
    pp="$(printf '%s\n' "${peak_pictures[@]}" | median)" pl="$(printf '%s\n' "${peak_plain[@]}" | median)"
    above="$(awk -v a="$pp" -v b="$pl" 'BEGIN { print (a - b) / 1024 }')"
    row "peak memory of a game with pictures (MiB above the game without)" "$(fmt "$above")" \
        "$(fmt "$(awk -v b="$pl" 'BEGIN { print b / 1024 }')") MiB without" "-" "<= 100 MiB" "$(within "$above" 100)"
else
    row "click to the frame with its picture, 1920x1080 (ms)" "n/a" "-" "-" "<= 16 ms" "-"
fi
# One picture through its picture child, as the board decodes it, against the same decoding
# in the benchmark's own process; the child's peak memory is its own, not the board's.
while read -r name im iw cm cw growth child; do
    row "picture $name to a 1920x1080 board: child; in process, median (ms)" "$(fmt "$cm" 2)" \
        "$(fmt "$im" 2) in process" "$(ratio "$cm" "$im")x" "-" "-"
    row "picture $name: child; in process, worst (ms)" "$(fmt "$cw" 2)" "$(fmt "$iw" 2) in process" \
        "$(ratio "$cw" "$iw")x" "-" "-"
    row "picture $name: peak of a child; growth in process (MiB)" "$(fmt "$(awk -v a="$child" 'BEGIN { print a / 1024 }')")" \
        "$(fmt "$(awk -v a="$growth" 'BEGIN { print a / 1024 }')") in process" "-" "-" "-"
done < <("$bench/bench_picture_child" "$pictures" 15 2>/dev/null)
# The editor's row marks: a row's move against the first marking of the 100-question game.
if [ -x "$bench/bench_row_move" ]; then
    moves=()
    firsts=()
    for _ in $(seq "$runs"); do
        out="$(QT_QPA_PLATFORM=offscreen "$bench/bench_row_move" 20 2>/dev/null)"
        firsts+=("$(awk '/^first marking/ { print $3 }' <<<"$out")")
        moves+=("$(awk '/^row move/ { print $4 }' <<<"$out")")
    done
    mm="$(printf '%s\n' "${moves[@]}" | median)" fm="$(printf '%s\n' "${firsts[@]}" | median)"
    row "editor: row 1 moved to the end of 100, marks again (ms)" "$(fmt "$mm" 2)" \
        "$(fmt "$fm" 2) first marking" "$(ratio "$mm" "$fm")x" "<= 1 ms" "$(within "$mm" 1)"
fi
# Qt SVG against librsvg, the board's SVG renderer, on the example game's signs.
if [ -x "$bench/bench_svg_render" ]; then
    while read -r name qt rsvg differ; do
        row "SVG sign $name at 1000 px: librsvg; Qt SVG (ms)" "$(fmt "$rsvg" 2)" "$(fmt "$qt" 2) Qt SVG" \
            "$(ratio "$rsvg" "$qt")x" "-" "$(fmt "$differ" 1)% pixels differ"
    done < <(QT_QPA_PLATFORM=offscreen "$bench/bench_svg_render" "$top"/examples/pictures/znaki/*.svg 2>/dev/null)
fi

# The first press, at the board's first frame, its question's picture a 24-megapixel photo:
# the board alone and full screen on a projector, each with an X server of its own.
echo "first press ..." >&2
RUNS="$runs" bash "$top/benchmarks/first_press.sh" "$build" 2>/dev/null >"$work/first-press.txt" || true
# press_figure WHERE WHAT: the median of that line of first_press.sh.
press_figure() {
    awk -v w="$1: $2" 'index($0, w) == 1 { sub(/.*: median /, ""); sub(/,.*/, ""); print }' \
        "$work/first-press.txt"
}
for where in "board alone" "on a projector"; do
    p="$(press_figure "$where" "press at the first frame")"
    r="$(press_figure "$where" "first frame to the picture ready")"
    [ -n "$p" ] || { row "first press to its picture, $where (ms)" "n/a" "-" "-" "<= 16 ms" "-"; continue; }
    row "press at the first frame to its 24 MP picture, $where (ms)" "$(fmt "$p")" \
        "$(fmt "$r") first frame to ready" "-" "<= 16 ms" "$(within "$p" 16)"
done
f="$(press_figure "board alone" "start to the first frame drawn")"
row "start to first frame, question 1 naming a 24 MP photo (ms)" "$(fmt "${f:-0}")" "-" "-" "-" "-"

# ---------------------------------------------------------------- output
printf '\n'
{
    printf 'measure\tboard\treference\tratio\tgoal\tverdict\n'
    printf '%s\n' "${rows[@]}"
} | awk -F'\t' '{ for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NF }
    END { for (r = 1; r <= NR; r++) { line = ""; for (i = 1; i <= n; i++) line = line sprintf("%-" w[i] "s  ", cell[r, i]); sub(/ +$/, "", line); print line } }'
printf '\n%s, %s cores, %s; medians of %s runs\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(nproc)" \
    "$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)" "$runs"
