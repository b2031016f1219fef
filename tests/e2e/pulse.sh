# Private sound servers for the tests and benchmarks that listen to the board, and a recorder
# of what they play. Source it after lib.sh, with XDG_RUNTIME_DIR set to a folder of the
# test's own. Either server has one output, a null sink named SINK made the default, and a
# socket at $XDG_RUNTIME_DIR/pulse/native that PULSE_SERVER points at.

# The start of every test that listens to the board: a home and runtime folder of its own,
# and an X server; sets work to the test's scratch folder.
sound_test_start() {
    work="$e2e_tmp"
    e2e_private_home
    e2e_start_xvfb
}

# start_pulse SINK LOG: PulseAudio. Sets pulse_pid (the caller stops it); returns 1 when the
# server never answers. Call it again after the server has ended to start a new one.
start_pulse() {
    local sink="$1" log="$2"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    mkdir -p "$XDG_RUNTIME_DIR/pulse"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --log-target=stderr \
        --load="module-null-sink sink_name=$sink" \
        --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native auth-anonymous=1" \
        2>"$log" &
    pulse_pid=$!
    sound_server_answers "$sink" "$pulse_pid"
}

# start_pipewire SINK LOGDIR: PipeWire with WirePlumber and its PulseAudio server,
# pipewire-pulse, whose pid is in pulse_pid (to stop or stall it like PulseAudio); every pid
# goes into e2e_pids. WirePlumber, which links the streams, ends at once without a D-Bus
# session bus: it gets one of its own, which nothing else is told of.
start_pipewire() {
    local sink="$1" logs="$2" bus
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$logs/bus" \
        2>"$logs/dbus.log" &
    e2e_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$logs/bus" ] && break
        sleep 0.05
    done
    bus="$(head -n1 "$logs/bus")"
    [ -n "$bus" ] || return 1
    DBUS_SESSION_BUS_ADDRESS="$bus" pipewire >"$logs/pipewire.log" 2>&1 &
    e2e_pids+=($!)
    # WirePlumber and pipewire-pulse give up when PipeWire's socket is not there yet, as on a
    # busy machine: they start once it is.
    for _ in $(seq 300); do
        [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || return 1
    DBUS_SESSION_BUS_ADDRESS="$bus" wireplumber >"$logs/wireplumber.log" 2>&1 &
    e2e_pids+=($!)
    DBUS_SESSION_BUS_ADDRESS="$bus" pipewire-pulse >"$logs/pipewire-pulse.log" 2>&1 &
    pulse_pid=$!
    e2e_pids+=("$pulse_pid")
    e2e_logs+=("$logs/pipewire.log" "$logs/wireplumber.log" "$logs/pipewire-pulse.log")
    for _ in $(seq 300); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl load-module module-null-sink "sink_name=$sink" >/dev/null || return 1
    sound_server_answers "$sink" "$pulse_pid"
}

# Waits until the server answers and SINK is its default sink; 1 when it never does.
sound_server_answers() {
    local sink="$1" pid="$2"
    for _ in $(seq 300); do
        if pactl info >/dev/null 2>&1 && pactl set-default-sink "$sink" 2>/dev/null &&
            pactl info 2>/dev/null | grep -qx "Default Sink: $sink"; then
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# start_recorder SINK FILE: records SINK's monitor into FILE (16-bit mono WAV at 44100 Hz),
# with FILE.times, which places it on the wall clock (recorder.py); returns once half a
# second is recorded; sets rec_pid. stop_recorder ends it and waits for the files.
start_recorder() {
    local sink="$1" file="$2" here
    here="$(dirname "${BASH_SOURCE[0]}")"
    /usr/bin/python3 "$here/recorder.py" "$sink.monitor" "$file" 2>"$file.log" &
    rec_pid=$!
    e2e_pids+=("$rec_pid")
    e2e_logs+=("$file.log")
    for _ in $(seq 150); do
        [ -e "$file.ready" ] && return 0
        kill -0 "$rec_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# wait_recorded FILE SECONDS: waits until the recorder of FILE has recorded SECONDS more of
# the server's sound, however slowly the server goes (up to two minutes of the wall clock).
wait_recorded() {
    local file="$1" from want
    from="$(cat "$file.length")"
    want="$(awk -v f="$from" -v s="$2" 'BEGIN { printf "%d", f + s * 44100 }')"
    for _ in $(seq 1200); do
        [ "$(cat "$file.length")" -ge "$want" ] && return 0
        sleep 0.1
    done
    return 1
}
# played_out FILE: once the countdown has ended (ОТВЕТ shows), its gong of 1 s recorded whole
# in FILE.
played_out() {
    e2e_wait_answer shown || fail "ОТВЕТ did not show after the countdown"
    wait_recorded "$1" 2.5 || fail "the recorder stopped recording"
}
stop_recorder() {
    kill -INT "$rec_pid"
    wait "$rec_pid" 2>/dev/null || true
}

# make_countdown_sounds DIR [TICK_SECONDS]: the two sounds that sound_onsets.py tells apart,
# tik.wav (1000 Hz, 0.06 s unless told) and gong.wav (300 Hz, 1 s), 16-bit mono at 44100 Hz.
make_countdown_sounds() {
    local dir="$1" tick="${2:-0.06}" fmt=(-r 44100 -c 1 -b 16 -e signed-integer)
    sox -n "${fmt[@]}" "$dir/tik.wav" synth "$tick" sine 1000 vol 0.8 fade t 0.003 "$tick" 0.005
    sox -n "${fmt[@]}" "$dir/gong.wav" synth 1.0 sine 300 vol 0.8 fade t 0.005 1.0 0.1
}

# start_sound_server pulseaudio|pipewire SINK LOGDIR: one or the other, as above; its pids
# go into e2e_pids.
start_sound_server() {
    case "$1" in
    pulseaudio)
        start_pulse "$2" "$3/pulse.log" || return 1
        e2e_pids+=("$pulse_pid")
        e2e_logs+=("$3/pulse.log")
        ;;
    pipewire) start_pipewire "$2" "$3" ;;
    *) echo "no such sound server: $1" >&2; return 1 ;;
    esac
}
