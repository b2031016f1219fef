# An X server with screens that come and go, for the tests of the board on a projector: Xorg
# with the dummy video driver, whose outputs DUMMY0, DUMMY1, ... RandR switches on and off
# like real ones. DUMMY0 (1280x800, the laptop) is on from the start; a test switches the
# others on with e2e_output_on and off with e2e_output_off. Xvfb does not serve here: its
# screens are not RandR outputs, and Qt sees them as one.
# Source it after lib.sh; call e2e_start_xorg_dummy. DISPLAY is then set.

# The modes every output offers: the laptop's and a projector's.
e2e_xorg_dummy_conf() {
    cat <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
    Modeline "1280x800" 83.50 1280 1352 1480 1680 800 803 809 831 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x800" "1920x1080"
        Virtual 3200 1080
    EndSubSection
EndSection
CONF
}

# Starts Xorg on a free display number, which it chooses and writes back itself (-displayfd):
# tests started side by side never share a server. It needs root: as another user it is
# started through sudo, which must not ask for a password.
e2e_start_xorg_dummy() {
    local run=() pid n=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo -n true 2>/dev/null ||
            fail "Xorg with the dummy driver runs as root: run as root, or with sudo that asks no password"
        run=(sudo -n)
    fi
    e2e_xorg_dummy_conf >"$e2e_tmp/xorg.conf"
    mkdir -p "$e2e_tmp/xorg.conf.d"
    # Its standard output is the one descriptor sudo passes on.
    "${run[@]}" Xorg -displayfd 1 -config "$e2e_tmp/xorg.conf" -configdir "$e2e_tmp/xorg.conf.d" \
        -noreset -nolisten tcp -logfile "$e2e_tmp/xorg.log" >"$e2e_tmp/xorg.display" \
        2>"$e2e_tmp/xorg.out" &
    pid=$!
    e2e_pids+=("$pid")
    e2e_logs+=("$e2e_tmp/xorg.log")
    for _ in $(seq 150); do
        n="$(head -n1 "$e2e_tmp/xorg.display" 2>/dev/null)"
        [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$n" ] && xrandr -display ":$n" 2>/dev/null | grep -q '^DUMMY0 ' ||
        fail "Xorg with the dummy driver did not start: $(tail -n 20 "$e2e_tmp/xorg.out" "$e2e_tmp/xorg.log" 2>/dev/null)"
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
    xrandr --output DUMMY0 --primary || fail "DUMMY0 cannot be made primary"
}

# Switches output $1 on in mode $2, right of output $3: a screen plugged in.
e2e_output_on() {
    xrandr --addmode "$1" "$2" 2>/dev/null # the mode stays added once it is
    xrandr --output "$1" --mode "$2" --right-of "$3" || fail "xrandr could not switch $1 on"
}

# Switches output $1 off: a screen unplugged.
e2e_output_off() {
    xrandr --output "$1" --off || fail "xrandr could not switch $1 off"
}

# The number of screens the X server has now.
e2e_monitor_count() {
    xrandr --listmonitors | sed -n 's/^Monitors: //p'
}
