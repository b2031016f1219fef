#!/usr/bin/env bash
# The countdown as the players hear it. Starts the board in its own X server with its own
# PulseAudio server, whose only output is a null sink; records that sink's monitor while
# two questions are played out by clicks; then finds the sounds in the recording. Each
# countdown must be heard whole: five ticks and the gong, a second apart, twelve sounds in
# all, every one played by a fresh audio output. The answer button must show at the gong.
#
# Usage: countdown_sound.sh PATH-TO-TRIVIADA
set -euo pipefail
# The board's window is found by its Cyrillic name: a UTF-8 locale (see lib.sh).
export LC_ALL=C.UTF-8

prog="$(readlink -f "${1:?usage: countdown_sound.sh PATH-TO-TRIVIADA}")"
here="$(dirname "$(readlink -f "$0")")"
for tool in Xvfb xdotool pulseaudio pactl parecord sox import; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work="$(mktemp -d /tmp/triviada-sound.XXXXXX)"
xvfb_pid="" pulse_pid="" board_pid="" rec_pid=""
cleanup() {
    local status=$? pid log
    for pid in "$rec_pid" "$board_pid" "$pulse_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
    for pid in "$rec_pid" "$board_pid" "$pulse_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then wait "$pid" 2>/dev/null || true; fi
    done
    if [ "$status" -ne 0 ]; then
        for log in board pulse parecord; do
            if [ -s "$work/$log.log" ]; then
                echo "--- $log.log:"
                tail -n 30 "$work/$log.log"
            fi
        done
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }
fail() { echo "FAIL: $*"; exit 1; }

# Everything the servers and the board write goes under $work.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS XDG_DATA_HOME XDG_DATA_DIRS WAYLAND_DISPLAY

# --- the X server, on the first free display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# --- the sound server: one null sink, a socket of its own, no other modules
sink=triviada_test
# shellcheck source=pulse.sh
source "$here/pulse.sh"
start_pulse "$sink" "$work/pulse.log" ||
    fail "PulseAudio did not start or does not answer: $(cat "$work/pulse.log")"

# --- the game: two questions and two distinct sounds
game="$work/game"
mkdir -p "$game"
printf 'Question one?\nAnswer one\nQuestion two?\nAnswer two\n' >"$game/tur"
fmt=(-r 44100 -c 1 -b 16 -e signed-integer)
sox -n "${fmt[@]}" "$game/tik.wav" synth 0.06 sine 1000 vol 0.8 fade t 0.003 0.06 0.005
sox -n "${fmt[@]}" "$game/gong.wav" synth 1.0 sine 300 vol 0.8 fade t 0.005 1.0 0.1

(cd "$game" && exec "$prog") >"$work/board.log" 2>&1 &
board_pid=$!
timeout 20 xdotool search --sync --name '^ТРИВИАДА$' >/dev/null ||
    fail "the board window did not appear"

# Where things are on the screen: the client area's top-left is at 181,85.
ox=181 oy=85
point() { xdotool mousemove --sync "$((ox + $1))" "$((oy + $2))"; }
click() { point "$1" "$2" && xdotool click 1; }
# The answer button's rectangle, 161x33 at 776,408 in the client area.
vyvod_shot() {
    import -display "$DISPLAY" -window root -crop "161x33+$((ox + 776))+$((oy + 408))" +repage \
        "rgb:$1"
}
# Sleeps until a wall-clock time (seconds since the epoch).
sleep_until() { sleep "$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; print (d > 0 ? d : 0) }')"; }
later() { awk -v t="$1" -v d="$2" 'BEGIN { printf "%.3f", t + d }'; }
not_yet() { awk -v n="$(now)" -v t="$1" 'BEGIN { exit !(n < t) }'; }

parecord --latency-msec=10 -d "$sink.monitor" --rate=44100 --channels=1 --format=s16le \
    --file-format=wav "$work/rec.wav" 2>"$work/parecord.log" &
rec_pid=$!
# The recorder takes a second or so to start; go on once half a second is on file.
for _ in $(seq 150); do
    [ "$(stat -c %s "$work/rec.wav" 2>/dev/null || echo 0)" -gt $((44 + 44100)) ] && break
    kill -0 "$rec_pid" 2>/dev/null || fail "parecord stopped: $(cat "$work/parecord.log")"
    sleep 0.1
done
[ "$(stat -c %s "$work/rec.wav" 2>/dev/null || echo 0)" -gt $((44 + 44100)) ] ||
    fail "parecord records nothing"

vyvod_shot "$work/vyvod-hidden.rgb"
point 72 392 # number "1"
click1="$(now)"
xdotool click 1
sleep_until "$(later "$click1" 5.5)" # after the fifth tick, before the gong
vyvod_shot "$work/vyvod-before-gong.rgb"
sleep_until "$(later "$click1" 6.3)"
# The button shows at the gong; a slow machine gets until 8 s after the click.
deadline="$(later "$click1" 8)"
shown=0
while :; do
    vyvod_shot "$work/vyvod-after-gong.rgb"
    if ! cmp -s "$work/vyvod-hidden.rgb" "$work/vyvod-after-gong.rgb"; then shown=1; break; fi
    not_yet "$deadline" || break
    sleep 0.2
done
kill -0 "$board_pid" 2>/dev/null || fail "the board has quit"

click 856 424 # ОТВЕТ
sleep 0.3
click 856 116 # 1 КОМАНДА
sleep 0.3
point 176 392 # number "2"
click2="$(now)"
xdotool click 1
sleep_until "$(later "$click2" 7.8)" # the second gong, played out

stopped="$(now)"
kill -INT "$rec_pid"
wait "$rec_pid" 2>/dev/null || true
rec_pid=""
kill -0 "$board_pid" 2>/dev/null || fail "the board has quit"

status=0
if cmp -s "$work/vyvod-hidden.rgb" "$work/vyvod-before-gong.rgb"; then
    echo "answer button: hidden during the countdown"
else
    echo "FAIL: the answer button's place changed before the gong"
    status=1
fi
if [ "$shown" -eq 1 ]; then
    echo "answer button: shown after the gong"
else
    echo "FAIL: the answer button did not show after the gong"
    status=1
fi

/usr/bin/python3 "$here/sound_onsets.py" "$work/rec.wav" \
    --stopped-at "$stopped" --click "$click1" --click "$click2" || status=1
exit "$status"
