#!/usr/bin/env bash
# The countdown as the players hear it. Starts the board in its own X server with its own
# PulseAudio server, whose only output is a null sink; records that sink's monitor while
# two questions are played out by clicks; then finds the sounds in the recording. Each
# countdown must be heard whole: five ticks and the gong, in order, twelve sounds in
# all. The answer button must show at the gong. Given SECONDS, the game's settings set the
# countdown to that length: SECONDS ticks (the figures SECONDS - 1 to 0), then the gong.
#
# Usage: countdown_sound.sh PATH-TO-TRIVIADA [SECONDS]
set -euo pipefail
prog="$(readlink -f "${1:?usage: countdown_sound.sh PATH-TO-TRIVIADA [SECONDS]}")"
length="${2:-5}"
here="$(dirname "$(readlink -f "$0")")"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
for tool in Xvfb xdotool pulseaudio pactl parecord sox import; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
sound_test_start

sink=triviada_test
start_pulse "$sink" "$work/pulse.log" ||
    fail "PulseAudio did not start or does not answer: $(cat "$work/pulse.log")"
e2e_pids+=("$pulse_pid")

# The game: two questions and two distinct sounds.
game="$work/game"
mkdir -p "$game"
printf 'Question one?\nAnswer one\nQuestion two?\nAnswer two\n' >"$game/tur"
make_countdown_sounds "$game"
[ "$length" -eq 5 ] || printf 'отсчёт = %d\n' "$length" >"$game/tur.настройки"

e2e_start_board "$prog" "$game" "$work/board.log" || fail "the board window did not appear"

# The answer button's rectangle, 161x33 at 776,408 in the client area.
vyvod_shot() {
    import -display "$DISPLAY" -window root -crop "161x33+$((e2e_ox + 776))+$((e2e_oy + 408))" \
        +repage "rgb:$1"
}

start_recorder "$sink" "$work/rec.wav" || fail "parecord records nothing"

vyvod_shot "$work/vyvod-hidden.rgb"
e2e_click_number 1
click1="$e2e_clicked"
e2e_sleep_until "$(e2e_later "$click1" "$length.5")" # after the last tick, before the gong
vyvod_shot "$work/vyvod-before-gong.rgb"
# The button shows at the gong, however late a busy machine plays it.
shown=0
e2e_wait_answer shown && shown=1
kill -0 "$board_pid" 2>/dev/null || fail "the board has quit"

e2e_judge
e2e_click_number 2
click2="$e2e_clicked"
played_out "$work/rec.wav"
stop_recorder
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
    --click "$click1" --click "$click2" --ticks "$length" || status=1
exit "$status"
