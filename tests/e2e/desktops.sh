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
#   desk_above TITLE         "x y width height" of every window shown above the window named
#                            TITLE, as far as the desktop tells (X11 only; nothing elsewhere)
#   desk_scale_laptop SCALE  the laptop's screen at that scale, the projector's at 1 right of
#                            it (Wayland only); laptop and projector then are as the desktop
#                            places windows: KWin in logical pixels, GNOME Shell in the
#                            screens' own
#   desk_output_shot laptop|projector FILE
#                            a PNG picture of that screen alone, at its own device pixels
#                            (Wayland only)
# Source it after lib.sh, atspi_bus.sh and xorg_dummy.sh.

# Sets desk_kind, laptop and projector to the screens' rectangles, "x y width height", and
# frame_width and frame_height to what the desktop counts in a normal window's place beyond
# the window's own size.
desk_start() {
    laptop="0 0 1280 800"
    projector="1280 0 1920 1080"
    frame_width=0 frame_height=0
    case "$1" in
    openbox | xfwm4 | xfwm4-nocompositor | xfwm4-laptop-only | mutter-x11 | marco | icewm | jwm)
        desk_kind=x11 && x11_start "$1" ;;
    kwin-wayland) desk_kind=kwin && kwin_start ;;
    gnome-wayland) desk_kind=gnome && gnome_start ;;
    *) fail "no desktop named $1" ;;
    esac
}

desk_projector() { "${desk_kind}_projector" "$1"; }
desk_place() { "${desk_kind}_place" "$1"; }
desk_raise() { "${desk_kind}_raise" "$1"; }
desk_shot() { "${desk_kind}_shot" "$1"; }
desk_press() { "${desk_kind}_press"; }
desk_above() { [ "$desk_kind" != x11 ] || x11_above "$1"; }
desk_scale_laptop() { "${desk_kind}_scale_laptop" "$1"; }
desk_output_shot() { "${desk_kind}_output_shot" "$1" "$2"; }

# Waits up to $1 seconds for the command $2... to succeed.
desk_wait() {
    local seconds="$1"
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# True when the session bus has the name $1.
desk_has_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# ---------------------------------------------------------------- X11: Xorg's dummy driver

x11_wm_commands() {
    case "$1" in
    openbox) echo "openbox --sm-disable" ;;
    xfwm4) echo "xfwm4 --sm-client-disable" ;;
    xfwm4-nocompositor | xfwm4-laptop-only) echo "xfwm4 --sm-client-disable --compositor=off" ;;
    icewm) echo "icewm" ;;
    jwm) echo "jwm" ;;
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
    # xfwm4 started right after the projector is switched on, before anything has asked the
    # X server for its monitors, takes the desktop for the laptop's alone (as on a laptop
    # whose projector is plugged in as the session starts): it keeps every window on the
    # laptop and makes full screen the laptop's. Asking for the monitors (here, and once the
    # mode is chosen again below) spares the other rows that.
    [ "$1" = xfwm4-laptop-only ] || [ "$(e2e_monitor_count)" = 2 ] ||
        fail "two screens expected: $(xrandr --listmonitors)"
    e2e_start_atspi_bus
    # Settings of the window managers' own (GSettings for mutter and marco, xfconf's defaults
    # for xfwm4) in memory, none of the user's.
    export GSETTINGS_BACKEND=memory
    # shellcheck disable=SC2086 # the command's words
    $command >"$e2e_tmp/wm.log" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    e2e_logs+=("$e2e_tmp/wm.log")
    e2e_wait_wm "$wm" "$e2e_tmp/wm.log"
    x11_wm_name="$(xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')" \
        _NET_WM_NAME 2>/dev/null | sed 's/.*= //')"
    echo "ok: $x11_wm_name manages $DISPLAY"
    # mutter sets every output to its first mode as it starts, the projector to 1280x800 too:
    # the projector's mode is chosen again, as the user does in the display settings.
    sleep 1
    e2e_output_on DUMMY1 1920x1080 DUMMY0
    [ "$1" = xfwm4-laptop-only ] || xrandr --listmonitors | grep -q ' 1920/[0-9]*x1080/[0-9]*+1280+0 ' ||
        fail "the projector is not 1920x1080 right of the laptop: $(xrandr --listmonitors)"
    # The pointer on the projector, as after the host has set the slides up there: a window
    # manager that places a new window by the pointer (xfwm4, IceWM) puts it there.
    xdotool mousemove --sync 2240 540 || fail "the pointer cannot be put on the projector"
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

# "id x y width height" of every window the window manager manages, bottom first.
x11_stack() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
            echo "$id $(e2e_geometry "$id")"
    done
}

x11_raise() {
    local id
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowraise "$id"
    sleep 0.3
}
x11_above() {
    local board
    board="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    [ -n "$board" ] || return 0
    x11_stack | awk -v board="$(printf '0x%x' "$board")" 'seen { print $2, $3, $4, $5 } $1 == board { seen = 1 }'
}
x11_shot() { import -window root "png:$1" 2>/dev/null; }
x11_press() { echo mouse; }

# ---------------------------------------------------------------- Wayland: the desktop's bus

# desktop_bus.py, run by an interpreter of the test's own that a desktop file in the test's
# home names: KWin lets only a program whose desktop file lists org.kde.KWin.ScreenShot2 take
# pictures, and finds the program by its executable (the system's python3 has a desktop file
# of its own, without it).
desk_bus_program() {
    local python
    python="$(readlink -f /usr/bin/python3)"
    mkdir -p "$e2e_tmp/bin" "$HOME/.local/share/applications"
    cp "$python" "$e2e_tmp/bin/e2e-desktop-bus"
    cat >"$HOME/.local/share/applications/e2e-desktop-bus.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=The projector test's window reader
Exec=$e2e_tmp/bin/e2e-desktop-bus
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2,org.kde.kwin.Screenshot
DESKTOP
}
desk_bus() { PYTHONHOME=/usr "$e2e_tmp/bin/e2e-desktop-bus" "$here/desktop_bus.py" "$@"; }
wayland_press() { echo atspi; }

# ---------------------------------------------------------------- KWin on Wayland

# kwin_wayland --virtual: KWin 5.27's virtual outputs all have the size given on its command
# line (kwin_size, 1920x1080 unless set), so here the laptop has the projector's size. The
# projector is unplugged and plugged in through
# KWin's output management (kscreen-doctor), which takes its output away from the clients as
# an unplugged one does.
kwin_start() {
    local kwin=/usr/bin/kwin_wayland socket=wayland-projector width height
    command -v kwin_wayland >/dev/null || fail "kwin_wayland is not installed"
    command -v kscreen-doctor >/dev/null || fail "kscreen-doctor is not installed"
    IFS=x read -r width height <<<"${kwin_size:-1920x1080}"
    laptop="0 0 $width $height"
    projector="$width 0 $width $height"
    unset DISPLAY WAYLAND_DISPLAY
    e2e_start_atspi_bus
    export XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    # Debian gives kwin_wayland a file capability (to raise its own limits) that a process in
    # a container cannot be granted: exec fails with "Operation not permitted". A copy without
    # it runs the same KWin; its name must still end in kwin_wayland, which KWin's platform
    # plugin checks.
    if ! "$kwin" --version >/dev/null 2>&1; then
        mkdir -p "$e2e_tmp/bin"
        cp "$kwin" "$e2e_tmp/bin/kwin_wayland"
        kwin="$e2e_tmp/bin/kwin_wayland"
        echo "ok: /usr/bin/kwin_wayland cannot be run here ($("$kwin" --version 2>&1 | tail -n1 | sed "s/.*: //")); a copy without its file capability runs"
    fi
    desk_bus_program
    # KWin finds the desktop files through KService's cache, made before it starts.
    kbuildsycoca5 --noincremental >"$e2e_tmp/sycoca.log" 2>&1 || fail "kbuildsycoca5: $(cat "$e2e_tmp/sycoca.log")"
    export E2E_KWIN_LOG="$e2e_tmp/kwin.log"
    QT_LOGGING_RULES="kwin_scripting.debug=true" "$kwin" --virtual --width "$width" --height "$height" \
        --output-count 2 --socket "$socket" --no-lockscreen --no-global-shortcuts \
        >"$E2E_KWIN_LOG" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    e2e_logs+=("$E2E_KWIN_LOG")
    desk_wait 90 test -S "$XDG_RUNTIME_DIR/$socket" || fail "kwin_wayland did not start: $(tail -n 20 "$E2E_KWIN_LOG")"
    desk_wait 90 desk_has_name org.kde.KWin.ScreenShot2 || fail "KWin has no ScreenShot2 on the bus"
    export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
    echo "ok: $("$kwin" --version 2>/dev/null) runs with two virtual outputs on $WAYLAND_DISPLAY"
}

# The outputs as KWin has them: "Virtual-0 enabled 0,0 1920x1080;...".
kwin_outputs() {
    QT_QPA_PLATFORM=wayland kscreen-doctor -o 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
        awk '/^Output:/ { for (i = 1; i <= NF; i++) if ($i == "Geometry:") g = $(i + 1) " " $(i + 2)
                          printf "%s %s %s;", $3, $4, g }'
}
kwin_projector() {
    local change=(output.Virtual-1.disable) want="Virtual-1 disabled" x width height
    read -r x _ width height <<<"$projector"
    [ "$1" = on ] && change=(output.Virtual-1.enable "output.Virtual-1.position.$x,0") &&
        want="Virtual-1 enabled $x,0 ${width}x$height"
    QT_QPA_PLATFORM=wayland kscreen-doctor "${change[@]}" >"$e2e_tmp/kscreen.log" 2>&1 ||
        fail "kscreen-doctor ${change[*]}: $(cat "$e2e_tmp/kscreen.log")"
    desk_wait 90 eval 'kwin_outputs | grep -q "$want"' || fail "KWin's outputs are $(kwin_outputs), not $want"
}
# KWin places outputs in logical pixels: the projector goes right of the laptop's logical
# width.
kwin_scale_laptop() {
    local width height logical
    read -r _ _ width height <<<"$laptop"
    logical=$(awk -v w="$width" -v s="$1" 'BEGIN { printf "%d", w / s }')
    QT_QPA_PLATFORM=wayland kscreen-doctor "output.Virtual-0.scale.$1" \
        "output.Virtual-1.position.$logical,0" >"$e2e_tmp/kscreen.log" 2>&1 ||
        fail "kscreen-doctor could not scale the laptop by $1: $(cat "$e2e_tmp/kscreen.log")"
    laptop="0 0 $logical $(awk -v h="$height" -v s="$1" 'BEGIN { printf "%d", h / s }')"
    projector="$logical 0 $width $height"
    desk_wait 5 eval 'kwin_outputs | grep -q "Virtual-1 enabled $logical,0"' ||
        fail "KWin's outputs are $(kwin_outputs) after scaling the laptop by $1"
}
kwin_output_shot() {
    local output=Virtual-0
    [ "$1" = projector ] && output=Virtual-1
    desk_bus kwin output-shot "$output" "$2"
}
kwin_place() { desk_bus kwin place "$1"; }
kwin_raise() { desk_bus kwin raise "$1"; }
kwin_shot() { desk_bus kwin shot "$1"; }
kwin_press() { wayland_press; }

# ---------------------------------------------------------------- GNOME Shell on Wayland

# A system bus of the test's own, for the one system service GNOME Shell will not start
# without: login1, played by python-dbusmock's logind.
gnome_system_bus() {
    cat >"$e2e_tmp/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$e2e_tmp/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$e2e_tmp/system-bus.conf" --nofork >"$e2e_tmp/system-bus.log" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    desk_wait 90 test -S "$e2e_tmp/system-bus" || fail "the system bus did not start: $(cat "$e2e_tmp/system-bus.log")"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$e2e_tmp/system-bus"
    /usr/bin/python3 -m dbusmock --system --template logind >"$e2e_tmp/logind.log" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    desk_wait 90 eval 'dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.DBus.Peer.Ping >/dev/null' ||
        fail "no login1 on the test's system bus: $(cat "$e2e_tmp/logind.log")"
}

# GNOME Shell 43 has no --unsafe-mode (44 brought it), and without unsafe mode it answers
# neither Eval nor Screenshot to a test. The nearest honest way: an extension of the test's
# own, in the test's home and enabled in its settings, that switches unsafe mode on as the
# shell starts, as Looking Glass would.
gnome_unsafe_extension() {
    local uuid=unsafe-mode@projector.test dir
    dir="$XDG_DATA_HOME/gnome-shell/extensions/$uuid"
    mkdir -p "$dir" "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$dir/metadata.json" <<JSON
{"uuid": "$uuid", "name": "Unsafe mode for the tests", "description": "Lets the test ask the shell where windows are.", "shell-version": ["43"]}
JSON
    cat >"$dir/extension.js" <<'JS'
function init() {
    return {
        enable() { global.context.unsafe_mode = true; },
        disable() { global.context.unsafe_mode = false; },
    };
}
JS
    export GSETTINGS_BACKEND=keyfile
    # No notification banners either (the shell says it runs in unsafe mode, as root): they
    # would lie over the board in the pictures.
    printf '[org/gnome/shell]\nenabled-extensions=[%s]\n\n[org/gnome/desktop/notifications]\nshow-banners=false\n' \
        "'$uuid'" >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
}

gnome_eval() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1" 2>/dev/null
}
# The monitors as GNOME Shell has them: "x y width height;..." with the primary first.
gnome_monitors() {
    gnome_eval '(() => { const d = global.display, p = d.get_primary_monitor(); const all = [...Array(d.get_n_monitors()).keys()]; all.sort((a, b) => (b == p) - (a == p)); return all.map(i => { const r = d.get_monitor_geometry(i); return [r.x, r.y, r.width, r.height].join(" "); }).join(";"); })()' |
        sed -n "s/^(true, '\"\(.*\)\"')$/\1/p"
}

gnome_start() {
    local socket=wayland-projector version
    command -v gnome-shell >/dev/null || fail "gnome-shell is not installed"
    unset DISPLAY WAYLAND_DISPLAY
    e2e_start_atspi_bus
    export XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    gnome_system_bus
    gnome_unsafe_extension
    desk_bus_program
    version="$(gnome-shell --version)"
    # The laptop's size is gnome_laptop's, 1280x800 unless set.
    export E2E_LAPTOP="${gnome_laptop:-1280x800}"
    laptop="0 0 ${E2E_LAPTOP/x/ }"
    projector="${E2E_LAPTOP%x*} 0 1920 1080"
    gnome-shell --headless --wayland --no-x11 --wayland-display="$socket" \
        --virtual-monitor "$E2E_LAPTOP" --virtual-monitor 1920x1080 >"$e2e_tmp/gnome-shell.log" 2>&1 &
    e2e_pids=("$!" "${e2e_pids[@]}")
    e2e_logs+=("$e2e_tmp/gnome-shell.log")
    desk_wait 90 eval 'gnome_eval "global.context.unsafe_mode" | grep -q true' ||
        fail "$version did not start in unsafe mode: $(tail -n 20 "$e2e_tmp/gnome-shell.log")"
    # The shell starts in the overview (and opens it again at the end of its start-up): the
    # desktop as a host has it once they have closed it.
    desk_wait 90 eval 'gnome_eval "Main.overview.hide(); Main.overview.visible" | grep -q "false"' ||
        fail "the overview stays open"
    gnome_projector on
    export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
    # mutter leaves the decorations to the client: Qt draws its own, a title bar of 30 px
    # and a border of 3, and mutter counts them in the window's place.
    frame_width=6 frame_height=33
    echo "ok: $version runs headless with two virtual monitors: $(gnome_monitors)"
}

gnome_projector() {
    local want="$laptop"
    [ "$1" = on ] && want="$laptop;$projector"
    desk_bus gnome projector "$1" || fail "DisplayConfig did not switch the projector $1"
    desk_wait 90 eval '[ "$(gnome_monitors)" = "$want" ]' ||
        fail "GNOME Shell's monitors are \"$(gnome_monitors)\", not \"$want\""
}
# Without mutter's experimental scale-monitor-framebuffer, a monitor's scale is a whole
# number and GNOME Shell places windows in the screens' own pixels.
gnome_scale_laptop() {
    local want="(true, '$1')"
    export E2E_LAPTOP_SCALE="$1"
    gnome_projector on
    desk_wait 5 eval 'gnome_eval "global.display.get_monitor_scale(0)" | grep -qF "$want"' ||
        fail "GNOME Shell did not scale the laptop by $1: $(gnome_eval "global.display.get_monitor_scale(0)")"
}
# The whole desktop's picture is in the screens' own pixels: the screen is cut from it.
gnome_output_shot() {
    local x y width height
    read -r x y width height <<<"$laptop"
    [ "$1" = projector ] && read -r x y width height <<<"$projector"
    gnome_shot "$2" && mogrify -crop "${width}x$height+$x+$y" +repage "$2"
}
gnome_place() { desk_bus gnome place "$1"; }
gnome_raise() { desk_bus gnome raise "$1"; }
gnome_shot() { desk_bus gnome shot "$1"; }
gnome_press() { wayland_press; }
