# Shared pieces of the end-to-end tests: a private X server, a window manager, where a window
# is, and clean-up on exit.
# Source it; call e2e_start_xvfb [WxH]; DISPLAY is then set. Everything started is stopped
# when the test exits, whether it passed or not.

# The board names its windows in Cyrillic; in the C locale Qt writes WM_NAME garbled and
# xdotool search --name finds nothing. A UTF-8 locale for the board and the tools.
export LC_ALL=C.UTF-8

e2e_pids=()
e2e_tmp="$(mktemp -d)"
# The board keeps a journal of every game it plays: the tests' games go to the test's own
# folder, never to the journals of the user who runs them.
export XDG_STATE_HOME="$e2e_tmp/state"
e2e_cleanup() {
    for pid in "${e2e_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_start_xvfb() {
    local size="${1:-1280x1024}"
    local fdfile="$e2e_tmp/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fdfile" 2>"$e2e_tmp/xvfb.log" &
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
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fail "openbox did not start: $(cat "$e2e_tmp/openbox.log")"
    echo "ok: openbox manages $DISPLAY"
}
