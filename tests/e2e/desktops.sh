# The desktops of the projector evening (projector_evening.sh), each behind the same few
# functions, each with buses, a home and folders of its own under the test's folder:
#   desk_start NAME          starts desktop NAME with the laptop (1280x800, primary, left) and
#                            the projector (1920x1080, right); the board started after it
#                            finds it through the environment
#   desk_projector on|off    plugs the projector in, unplugs it
#   desk_place TITLE         "x y width height state" of the window named TITLE, as the desktop
#                            has it; state is full, max or normal
#   desk_raise TITLE         brings the window named TITLE to the front, as a click on it does
#   desk_shot FILE           a PNG picture of the whole desktop, laptop at 0,0
#   desk_press               how the console's buttons are pressed there: mouse or atspi
# Source it after lib.sh, atspi_bus.sh and xorg_dummy.sh.

desk_start() {
    case "$1" in
    openbox | xfwm4 | mutter-x11 | marco) x11_start "$1" ;;
    *) fail "no desktop named $1" ;;
    esac
}

# ---------------------------------------------------------------- X11: Xorg's dummy driver

x11_wm_commands() {
    case "$1" in
    openbox) echo "openbox --sm-disable" ;;
    xfwm4) echo "xfwm4 --compositor=off --sm-client-disable" ;;
    mutter-x11) echo "mutter --x11 --sm-disable" ;;
    marco) echo "marco --sm-disable --no-composite" ;;
    esac
}

x11_start() {
    local wm="$1" command
    command="$(x11_wm_commands "$wm")"
    command -v "${command%% *}" >/dev/null || fail "$wm is not installed: ${command%% *} is missing"
    e2e_start_xorg_dummy
    e2e_output_on DUMMY1 1920x1080 DUMMY0
    [ "$(e2e_monitor_count)" = 2 ] || fail "two screens expected: $(xrandr --listmonitors)"
    e2e_start_atspi_bus
    # Settings of the window managers' own (GSettings for mutter and marco, xfconf's defaults
    # for xfwm4) in memory, none of the user's.
    export GSETTINGS_BACKEND=memory
    # shellcheck disable=SC2086 # the command's words
    $command >"$e2e_tmp/wm.log" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    e2e_logs+=("$e2e_tmp/wm.log")
    for _ in $(seq 150); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fail "$wm did not start: $(cat "$e2e_tmp/wm.log")"
    x11_wm_name="$(xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')" \
        _NET_WM_NAME 2>/dev/null | sed 's/.*= //')"
    echo "ok: $x11_wm_name manages $DISPLAY"
    # mutter sets every output to its first mode as it starts, the projector to 1280x800 too:
    # the projector's mode is chosen again, as the user does in the display settings.
    sleep 1
    e2e_output_on DUMMY1 1920x1080 DUMMY0
    xrandr --listmonitors | grep -q ' 1920/[0-9]*x1080/[0-9]*+1280+0 ' ||
        fail "the projector is not 1920x1080 right of the laptop: $(xrandr --listmonitors)"
}

x11_projector() {
    if [ "$1" = on ]; then e2e_output_on DUMMY1 1920x1080 DUMMY0; else e2e_output_off DUMMY1; fi
}

x11_place() {
    local id geometry state
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    [ -n "$id" ] || return 0
    geometry="$(e2e_geometry "$id")"
    state="$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)"
    case "$state" in
    *FULLSCREEN*) state=full ;;
    *MAXIMIZED_VERT*MAXIMIZED_HORZ* | *MAXIMIZED_HORZ*MAXIMIZED_VERT*) state=max ;;
    *) state=normal ;;
    esac
    echo "$geometry $state"
}

desk_projector() { "${desk_kind}_projector" "$1"; }
desk_place() { "${desk_kind}_place" "$1"; }
desk_raise() { "${desk_kind}_raise" "$1"; }
desk_shot() { "${desk_kind}_shot" "$1"; }
desk_press() { "${desk_kind}_press"; }
desk_kind=x11
x11_raise() {
    local id
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowraise "$id"
    sleep 0.3
}
x11_shot() { import -window root "png:$1" 2>/dev/null; }
x11_press() { echo mouse; }
