# A private D-Bus session with an accessibility bus, for the tests that reach the board
# through AT-SPI as a screen reader does. Source it after lib.sh; call e2e_start_atspi_bus.
# DBUS_SESSION_BUS_ADDRESS is then set, and the buses and every process they started (the
# bus launcher's accessibility bus and registry daemon) are stopped when the test exits.

# Every process below one of ours, deepest first: the accessibility bus and the registry
# daemon are started by the bus launcher and by the buses, not by the test.
descendants() {
    local stat line fields child
    for stat in /proc/[0-9]*/stat; do
        read -r line 2>/dev/null <"$stat" || continue
        read -ra fields <<<"${line##*) }" # state, parent, ...
        [ "${fields[1]}" = "$1" ] || continue
        child="${stat#/proc/}"
        child="${child%/stat}"
        descendants "$child"
        echo "$child"
    done
}
bus_pids=()
atspi_cleanup() {
    local status=$? pid
    for pid in "${bus_pids[@]}"; do
        for child in $(descendants "$pid"); do
            e2e_pids=("$child" "${e2e_pids[@]}")
        done
    done
    # e2e_cleanup ends the test with the status it finds: the test's own, not the loop's.
    (exit "$status")
    e2e_cleanup
}
trap atspi_cleanup EXIT

# Starts the session bus and the accessibility bus, with a runtime folder (unless one is
# set already) and a home of the test's own.
e2e_start_atspi_bus() {
    case "${XDG_RUNTIME_DIR:-}" in
    "$e2e_tmp"/*) ;;
    *)
        export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
        ;;
    esac
    export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config"
    mkdir -p "$XDG_CONFIG_HOME"
    dbus-daemon --session --nofork --address="unix:path=$e2e_tmp/session-bus" --print-address=3 \
        3>"$e2e_tmp/session-address" 2>"$e2e_tmp/dbus.log" &
    e2e_pids=("$!" "${e2e_pids[@]}")
    bus_pids+=("$!")
    for _ in $(seq 100); do
        [ -s "$e2e_tmp/session-address" ] && break
        sleep 0.05
    done
    [ -s "$e2e_tmp/session-address" ] || fail "the session bus did not start: $(cat "$e2e_tmp/dbus.log")"
    export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$e2e_tmp/session-address")"

    /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$e2e_tmp/launcher.log" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    bus_pids=("$!" "${bus_pids[@]}")
    local a11y=""
    for _ in $(seq 100); do
        a11y="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')"
        [ -n "$a11y" ] && break
        sleep 0.1
    done
    [ -n "$a11y" ] || fail "no accessibility bus: $(cat "$e2e_tmp/launcher.log")"
    echo "ok: session bus $DBUS_SESSION_BUS_ADDRESS, accessibility bus $a11y"
}
