# A private PulseAudio server for the tests and benchmarks that listen to the board. Source
# it, then: start_pulse SINK LOG. The server's only output is a null sink named SINK, made
# the default; its socket lies under XDG_RUNTIME_DIR and PULSE_SERVER points at it. Sets
# pulse_pid (the caller stops it); returns 1 when the server never answers.
start_pulse() {
    local sink="$1" log="$2"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    mkdir -p "$XDG_RUNTIME_DIR/pulse"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --log-target=stderr \
        --load="module-null-sink sink_name=$sink" \
        --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native auth-anonymous=1" \
        2>"$log" &
    pulse_pid=$!
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            pactl set-default-sink "$sink"
            return 0
        fi
        kill -0 "$pulse_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
