# Shared pieces of the end-to-end tests: a private X server, a window manager, where a window
# is, the board started and driven with the mouse, and clean-up on exit. Source it; call
# e2e_start_xvfb [WxH]; DISPLAY is then set. Everything started is stopped when the test
# exits, whether it passed or not, and on a failure the last lines of every log named in
# e2e_logs are shown.

# The board names its windows in Cyrillic; in the C locale Qt writes WM_NAME garbled and
# xdotool search --name finds nothing. A UTF-8 locale for the board and the tools.
export LC_ALL=C.UTF-8

e2e_pids=()
e2e_logs=()
e2e_tmp="$(mktemp -d)"
# The board keeps a journal of every game it plays: the tests' games go to the test's own
# folder, never to the journals of the user who runs them.
export XDG_STATE_HOME="$e2e_tmp/state"
# The processes other than this shell that still write to its output: ctest ends a test only
# when nobody holds its output, so a daemon that outlives the test (one a bus started, say)
# would keep a passed test running until its time-out.
e2e_output_holders() {
    local own fd proc
    own="$(readlink /proc/$$/fd/1)"
    case "$own" in pipe:*) ;; *) return 0 ;; esac
    for proc in /proc/[0-9]*; do
        [ "${proc#/proc/}" = "$$" ] && continue
        for fd in 1 2; do
            if [ "$(readlink "$proc/fd/$fd" 2>/dev/null)" = "$own" ]; then
                echo "${proc#/proc/}"
                break
            fi
        done
    done
}
# Ends the processes named, and after ten seconds kills those that are still there, naming
# them: a test's end never waits on a process that will not go.
e2e_end() {
    local pid tries left
    for pid in "$@"; do
        # A process stopped with SIGSTOP (a sound server in a stall test) takes SIGTERM only
        # once it runs again.
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    for tries in $(seq 100); do
        left=()
        for pid in "$@"; do
            [ -d "/proc/$pid" ] && [ "$(sed 's/.*) //; s/ .*//' "/proc/$pid/stat" 2>/dev/null)" != Z ] &&
                left+=("$pid")
        done
        [ "${#left[@]}" -eq 0 ] && return 0
        sleep 0.1
    done
    for pid in "${left[@]}"; do
        echo "cleanup: $(cat "/proc/$pid/comm" 2>/dev/null) ($pid) did not end on SIGTERM; killed" >&2
        kill -KILL "$pid" 2>/dev/null || true
    done
}
e2e_cleanup() {
    local status=$? pid log
    e2e_end "${e2e_pids[@]}"
    wait "${e2e_pids[@]}" 2>/dev/null || true
    # shellcheck disable=SC2046 # one pid a word
    e2e_end $(e2e_output_holders) $(jobs -p)
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        for log in "${e2e_logs[@]}"; do
            if [ -s "$log" ]; then
                echo "--- $(basename "$log"):"
                tail -n 30 "$log"
            fi
        done
    fi
    rm -rf "$e2e_tmp"
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_start_xvfb() {
    local size="${1:-1280x1024}" fdfile
    fdfile="$(mktemp "$e2e_tmp/display.XXXXXX")"
    # -noreset: an X server resets itself when its last client leaves, and for that moment
    # refuses the next one, as when a test starts the board again right after it ended.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fdfile" \
        2>"$e2e_tmp/xvfb.log" &
    e2e_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.05
    done
    [ -s "$fdfile" ] || fail "Xvfb did not start: $(cat "$e2e_tmp/xvfb.log")"
    export DISPLAY=":$(head -n1 "$fdfile")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    # No session bus: Qt would otherwise autolaunch one that outlives the test.
    export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
}

# Waits up to $2 seconds for a window whose name is exactly $1; prints its id.
e2e_wait_window() {
    local name="$1" seconds="${2:-20}" id
    for _ in $(seq $((seconds * 10))); do
        id="$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for process $1 to end; sets e2e_status to its exit status.
e2e_wait_exit() {
    local pid="$1" seconds="${2:-10}"
    for _ in $(seq $((seconds * 20))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            e2e_status=$?
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Prints "x y width height" of window $1 as the X server has it, in screen coordinates.
e2e_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 }
        /^ *Height:/ { h = $2 }
        END { if (w != "") print x, y, w, h }'
}

# Runs the command $3... every 0.1 s, for up to $2 seconds and once at least, until it prints
# $1; prints what it printed last.
e2e_wait_output() {
    local wanted="$1" seconds="$2" now=""
    shift 2
    for _ in $(seq $((seconds * 10 + 1))); do
        now="$("$@")"
        [ "$now" = "$wanted" ] && break
        sleep 0.1
    done
    echo "$now"
}

# Waits up to $3 seconds for window $1 to have geometry $2; prints the last one seen.
e2e_wait_geometry() { e2e_wait_output "$2" "$3" e2e_geometry "$1"; }

# Openbox with its stock configuration on $DISPLAY, its state kept in the test's own folder.
e2e_start_openbox() {
    export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config"
    export XDG_CACHE_HOME="$e2e_tmp/home/.cache" XDG_DATA_HOME="$e2e_tmp/home/.local/share"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
    e2e_pids+=($!)
    e2e_wait_wm openbox "$e2e_tmp/openbox.log"
    echo "ok: openbox manages $DISPLAY"
}

# Waits for a window manager ($1, its log $2) to manage $DISPLAY; fails after 900 looks (90 s
# on an idle machine), far beyond a busy machine's start.
e2e_wait_wm() {
    for _ in $(seq 900); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "$1 did not start: $(cat "$2")"
}

# Starts PROGRAM with --host-screen on three numbered questions, in a folder of the test's
# own ($e2e_tmp/game), its output in $e2e_tmp/board.log; sets board_pid. Given PICTURE, a
# file's name in that folder, every question names it.
e2e_start_host_screen() {
    local named="${2:+ [$2]}"
    mkdir -p "$e2e_tmp/game"
    for n in 1 2 3; do printf 'Вопрос %d%s\nОтвет %d\n' "$n" "$named" "$n"; done >"$e2e_tmp/game/tur"
    (cd "$e2e_tmp/game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$1" --host-screen \
        >"$e2e_tmp/board.log" 2>&1) &
    board_pid=$!
    e2e_pids=("$board_pid" "${e2e_pids[@]}")
    e2e_logs+=("$e2e_tmp/board.log")
}

# A home and a runtime folder of the test's own, under e2e_tmp, for the servers and the board
# to write into; none of the user's XDG data folders.
e2e_private_home() {
    export HOME="$e2e_tmp/home" XDG_RUNTIME_DIR="$e2e_tmp/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset XDG_DATA_HOME XDG_DATA_DIRS
}

# The wall clock, in seconds since the epoch, and arithmetic on it.
e2e_now() { date +%s.%N; }
e2e_later() { awk -v t="$1" -v d="$2" 'BEGIN { printf "%.3f", t + d }'; }
# Sleeps until a wall-clock time.
e2e_sleep_until() {
    sleep "$(awk -v t="$1" -v n="$(e2e_now)" 'BEGIN { d = t - n; print (d > 0 ? d : 0) }')"
}

# ---------------------------------------------------------------- the board

# Starts PROGRAM in folder DIR, its output in LOG, and waits for its window; sets board_pid.
# With no window manager the board places its client area's top-left at 181,85, under a
# menu bar whose one command, ВЫХОД, lies just above that corner.
e2e_start_board() {
    local program="$1" dir="$2" log="$3"
    (cd "$dir" && exec "$program") >"$log" 2>&1 &
    board_pid=$!
    e2e_pids+=("$board_pid")
    e2e_logs+=("$log")
    e2e_wait_window "ТРИВИАДА" 20 >/dev/null
}
e2e_ox=181 e2e_oy=85
# Points at, or clicks, a point of the client area.
e2e_point() { xdotool mousemove --sync "$((e2e_ox + $1))" "$((e2e_oy + $2))"; }
e2e_click() { e2e_point "$1" "$2" && xdotool click 1; }
# Clicks number N (1 to 7) of the round and sets e2e_clicked to the time of the click.
e2e_click_number() {
    e2e_point "$((72 + 104 * ($1 - 1)))" 392
    e2e_clicked="$(e2e_now)"
    xdotool click 1
}
# The answer button ОТВЕТ is on the screen: the inside of its rectangle holds more colours
# than the one of the panel beneath it. With a board drawn elsewhere than at the client
# area's place with no window manager: its top-left X Y and its scale ($1 to $3).
e2e_answer_shown() {
    local crop colours
    crop="$(awk -v x="${1:-$e2e_ox}" -v y="${2:-$e2e_oy}" -v s="${3:-1}" \
        'BEGIN { printf "%dx%d+%d+%d", 150 * s, 25 * s, x + 781 * s, y + 412 * s }')"
    colours="$(import -display "$DISPLAY" -window root -crop "$crop" -format %k info: 2>/dev/null)"
    [ "${colours:-0}" -gt 1 ]
}
# Waits up to $2 seconds (60 unless told) until ОТВЕТ is "shown" or "hidden" ($1); $3 to $5
# place the board as for e2e_answer_shown.
e2e_wait_answer() {
    local want="$1" seconds="${2:-60}"
    shift 2 || shift $#
    for _ in $(seq $((seconds * 10))); do
        if e2e_answer_shown "$@"; then [ "$want" = shown ] && return 0; else [ "$want" = hidden ] && return 0; fi
        sleep 0.1
    done
    return 1
}
# Once the countdown has ended and ОТВЕТ is shown: the answer button, then a judge's
# "1 КОМАНДА", and the board seen without ОТВЕТ again. The board reads clicks in the order
# they are made, so that the next click finds the numbers open.
e2e_judge() {
    e2e_wait_answer shown || fail "ОТВЕТ did not show after the countdown"
    e2e_click 856 424
    e2e_click 856 116
    e2e_wait_answer hidden || fail "ОТВЕТ did not go when clicked"
}
e2e_click_next_round() { e2e_click 856 16; }
e2e_click_exit() { xdotool mousemove --sync 205 75 click 1; }
# Ends the board as $1 says: "exit" clicks ВЫХОД, "close" closes its window $2.
e2e_end_board() {
    if [ "$1" = "exit" ]; then
        e2e_click_exit
    else
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$2"
    fi
}
# Watches the countdown figure of the board's window for SECONDS, into RECORD
# (figure_watch.py), or the rectangle X,Y,W,H of its client area; returns once it watches.
e2e_watch_figure() {
    local seconds="$1" record="$2" rect="${3:-328,56,145,153}" window here
    here="$(dirname "${BASH_SOURCE[0]}")"
    window="$(e2e_wait_window "ТРИВИАДА")" || return 1
    /usr/bin/python3 "$here/figure_watch.py" watch "$window" "$seconds" "$record" \
        --rect "$rect" >/dev/null 2>"$record.log" &
    e2e_pids+=($!)
    e2e_logs+=("$record.log")
    for _ in $(seq 100); do
        [ -s "$record" ] && return 0
        sleep 0.05
    done
    return 1
}
