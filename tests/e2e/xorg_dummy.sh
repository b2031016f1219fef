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

# Starts Xorg on the first free display number from 20. It needs root: as another user it
# is started through sudo, which must not ask for a password.
e2e_start_xorg_dummy() {
    local run=() n pid
    if [ "$(id -u)" -ne 0 ]; then
        sudo -n true 2>/dev/null ||
            fail "Xorg with the dummy driver runs as root: run as root, or with sudo that asks no password"
        run=(sudo -n)
    fi
    e2e_xorg_dummy_conf >"$e2e_tmp/xorg.conf"
    mkdir -p "$e2e_tmp/xorg.conf.d"
    for n in $(seq 20 99); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        "${run[@]}" Xorg ":$n" -config "$e2e_tmp/xorg.conf" -configdir "$e2e_tmp/xorg.conf.d" \
            -noreset -nolisten tcp -logfile "$e2e_tmp/xorg.$n.log" >"$e2e_tmp/xorg.out" 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            xdpyinfo -display ":$n" >/dev/null 2>&1 && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        # Ours, and not another test's server that took the number first.
        if kill -0 "$pid" 2>/dev/null && xrandr -display ":$n" 2>/dev/null | grep -q '^DUMMY0 '; then
            e2e_pids+=("$pid")
            export DISPLAY=":$n"
            unset WAYLAND_DISPLAY QT_QPA_PLATFORM
            export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
            xrandr --output DUMMY0 --primary || fail "DUMMY0 cannot be made primary"
            return 0
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    fail "Xorg with the dummy driver did not start: $(tail -n 20 "$e2e_tmp"/xorg.*.log 2>/dev/null)"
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
