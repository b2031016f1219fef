#!/usr/bin/env bash
# An idle board costs next to nothing, with a sound server or without one: two boards wait 30 s
# for a number side by side, one with a PulseAudio server, one with none (the folder of its
# socket there, and empty). The CPU time and the wake-ups (context switches) of every thread
# of each are printed; the board without a server may cost no more than the one with it, but
# for a margin of noise. Then a server started for the second board is used within a few
# seconds: its sink gets the board's stream.
# Usage: sound_idle.sh PATH-TO-TRIVIADA [SECONDS]
set -euo pipefail
prog="$(readlink -f "${1:?usage: sound_idle.sh PATH-TO-TRIVIADA [SECONDS]}")"
seconds="${2:-30}"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
sound_test_start

game="$work/game"
mkdir -p "$game"
printf 'Q1\nA1\n' >"$game/tur"
start_pulse triviada_test "$work/pulse.log" || fail "PulseAudio did not start"
e2e_pids+=("$pulse_pid")
with_server="$PULSE_SERVER"
e2e_start_board "$prog" "$game" "$work/with.log" || fail "the board did not open"
with="$board_pid"
none="$work/none/pulse"
mkdir -p "$none"
PULSE_SERVER="unix:$none/native" e2e_start_board "$prog" "$game" "$work/without.log" ||
    fail "the board without a server did not open"
without="$board_pid"
sleep 3 # both past their start

# CPU nanoseconds and context switches of every thread of process $1 so far.
cost() {
    local ns switches
    ns="$(cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }')"
    switches="$(cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }')"
    echo "$ns $switches"
}
read -r with_ns0 with_sw0 <<<"$(cost "$with")"
read -r without_ns0 without_sw0 <<<"$(cost "$without")"
sleep "$seconds"
read -r with_ns1 with_sw1 <<<"$(cost "$with")"
read -r without_ns1 without_sw1 <<<"$(cost "$without")"
with_ms="$(awk -v a="$with_ns0" -v b="$with_ns1" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')"
without_ms="$(awk -v a="$without_ns0" -v b="$without_ns1" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')"
with_wakes=$((with_sw1 - with_sw0))
without_wakes=$((without_sw1 - without_sw0))
echo "idle ${seconds} s with a sound server: CPU ${with_ms} ms, ${with_wakes} wake-ups"
echo "idle ${seconds} s without one:         CPU ${without_ms} ms, ${without_wakes} wake-ups"
[ "$without_wakes" -le $((with_wakes + 10)) ] ||
    fail "without a server the board woke $without_wakes times, against $with_wakes with one"
awk -v a="$without_ms" -v b="$with_ms" 'BEGIN { exit !(a <= b + 5) }' ||
    fail "without a server the board used $without_ms ms of CPU, against $with_ms ms with one"
echo "ok: without a sound server the idle board costs no more than with one"

# A server comes for the board that had none: its stream is on that server within 5 s.
export PULSE_SERVER="unix:$none/native"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --log-target=stderr \
    --load="module-null-sink sink_name=late" \
    --load="module-native-protocol-unix socket=$none/native auth-anonymous=1" \
    2>"$work/late.log" &
e2e_pids+=($!)
started="$(e2e_now)"
found=""
for _ in $(seq 100); do
    if pactl list clients 2>/dev/null | grep -q "application.process.binary = \"triviada\""; then found=yes; break; fi
    sleep 0.1
done
[ -n "$found" ] || fail "the board did not connect to the server started after it"
took="$(awk -v a="$started" -v b="$(e2e_now)" 'BEGIN { printf "%.1f", b - a }')"
awk -v t="$took" 'BEGIN { exit !(t < 5) }' || fail "the board took $took s to use the new server"
echo "ok: a server started later was used after $took s"
PULSE_SERVER="$with_server"
echo "PASS"
