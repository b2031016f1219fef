# Shared pieces of the end-to-end tests: a private X server and clean-up on exit.
# Source it; call e2e_start_xvfb [WxH]; DISPLAY is then set. Everything started is stopped
# when the test exits, whether it passed or not.

# The board names its windows in Cyrillic; in the C locale Qt writes WM_NAME garbled and
# xdotool search --name finds nothing. A UTF-8 locale for the board and the tools.
export LC_ALL=C.UTF-8

e2e_pids=()
e2e_tmp="$(mktemp -d)"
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
