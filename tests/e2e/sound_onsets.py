#!/usr/bin/python3
"""Finds the sounds in a recording of the board and checks them against its countdowns.

The recording holds the board's two test sounds: "tik", a 1000 Hz beep of 60 ms, and
"gong", a 300 Hz tone of 1 s. For every click on a number it expects five ticks and then
the gong, each a second after the one before, the first a second after the click, and no
other sound anywhere. Every sound must also play whole: a tick cut short is a fault.

The click times are wall-clock times (seconds since the epoch); the recording is placed on
that clock by the time it was stopped, as its last sample is the latest one recorded.

Exit status 0 when every check holds, 1 otherwise; a table of the sounds found is printed
either way.
"""

import argparse
import array
import math
import sys
import wave

FRAME_S = 0.010         # analysis frame
LEVEL = 0.02            # RMS of a frame that counts as sound, of full scale
ONSET_LEVEL = 0.05      # first sample this loud marks the onset
MERGE_GAP_S = 0.100     # quieter stretches this short stay inside one sound
CLASSIFY_S = 0.050      # the start of a sound that tells tik from gong

TICK_HZ, GONG_HZ = 1000.0, 300.0
TICKS = 5
PERIOD_S = 1.0
INTERVAL_TOL_S = 0.150  # between one sound and the next
OFFSET_TOL_S = 0.300    # from the click; it includes the recorder's own latency
MIN_TICK_S = 0.040      # the file is 60 ms
MIN_GONG_S = 0.700      # the file is 1 s, the last 0.1 s a fade


def read_mono(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: 16-bit samples expected, found {8 * w.getsampwidth()}-bit")
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return rate, [s / 32768.0 for s in samples[0::channels]]


def goertzel(samples, rate, freq):
    coeff = 2.0 * math.cos(2.0 * math.pi * freq / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + coeff * s1 - s2, s1
    return s1 * s1 + s2 * s2 - coeff * s1 * s2


def find_sounds(rate, x):
    """(onset s, duration s, kind) for every sound in the recording."""
    n = int(rate * FRAME_S)
    loud = []
    for start in range(0, len(x) - n + 1, n):
        frame = x[start:start + n]
        loud.append(math.sqrt(sum(v * v for v in frame) / n) > LEVEL)

    runs = []  # [first frame, last frame]
    gap = int(MERGE_GAP_S / FRAME_S)
    for i, on in enumerate(loud):
        if not on:
            continue
        if runs and i - runs[-1][1] <= gap:
            runs[-1][1] = i
        else:
            runs.append([i, i])

    sounds = []
    for first, last in runs:
        begin = first * n
        onset = next((k for k in range(begin, begin + n) if abs(x[k]) > ONSET_LEVEL), begin)
        end = (last + 1) * n
        head = x[onset:min(end, onset + int(rate * CLASSIFY_S))]
        tick, gong = goertzel(head, rate, TICK_HZ), goertzel(head, rate, GONG_HZ)
        kind = "tik" if tick > 4 * gong else "gong" if gong > 4 * tick else "?"
        sounds.append((onset / rate, (end - onset) / rate, kind))
    return sounds


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("recording")
    ap.add_argument("--stopped-at", type=float, required=True,
                    help="wall-clock time the recorder was stopped")
    ap.add_argument("--click", type=float, action="append", required=True,
                    help="wall-clock time of a click on a number (repeatable)")
    args = ap.parse_args()

    rate, x = read_mono(args.recording)
    length = len(x) / rate
    clicks = sorted(c - args.stopped_at + length for c in args.click)
    sounds = find_sounds(rate, x)

    failures = []
    print(f"recording: {length:.2f} s at {rate} Hz; clicks at "
          + ", ".join(f"{c:.3f} s" for c in clicks))
    print(f"{'#':>3} {'onset s':>9} {'from click':>11} {'interval':>9} {'length':>7}  kind")

    used = set()
    for q, click in enumerate(clicks, 1):
        until = clicks[q] if q < len(clicks) else length
        mine = [s for s in sounds if click <= s[0] < until]
        used.update(mine)
        want = ["tik"] * TICKS + ["gong"]
        got = [s[2] for s in mine]
        print(f"--- countdown {q}")
        previous = None
        for k, (onset, dur, kind) in enumerate(mine, 1):
            interval = "" if previous is None else f"{onset - previous:9.3f}"
            print(f"{k:3} {onset:9.3f} {onset - click:11.3f} {interval:>9} {dur:7.3f}  {kind}")
            previous = onset
        for k, (onset, dur, kind) in enumerate(mine, 1):
            least = MIN_TICK_S if kind == "tik" else MIN_GONG_S if kind == "gong" else None
            if least is None or dur < least:
                failures.append(f"countdown {q}: sound {k} ({kind}) lasted {dur:.3f} s, "
                                f"cut short or not one of the two sounds")
        if got != want:
            failures.append(f"countdown {q}: heard {got or 'nothing'}, expected {want}")
            continue
        first = mine[0][0] - click
        if abs(first - PERIOD_S) > OFFSET_TOL_S:
            failures.append(f"countdown {q}: first tick {first:.3f} s after the click, "
                            f"expected {PERIOD_S:.1f} ± {OFFSET_TOL_S} s")
        gong = mine[-1][0] - click
        if abs(gong - (TICKS + 1) * PERIOD_S) > OFFSET_TOL_S:
            failures.append(f"countdown {q}: gong {gong:.3f} s after the click, "
                            f"expected {(TICKS + 1) * PERIOD_S:.1f} ± {OFFSET_TOL_S} s")
        for k in range(1, len(mine)):
            interval = mine[k][0] - mine[k - 1][0]
            if abs(interval - PERIOD_S) > INTERVAL_TOL_S:
                failures.append(f"countdown {q}: sound {k + 1} came {interval:.3f} s after "
                                f"sound {k}, expected {PERIOD_S:.1f} ± {INTERVAL_TOL_S} s")

    stray = [s for s in sounds if s not in used]
    for onset, dur, kind in stray:
        failures.append(f"a sound outside any countdown: {kind} at {onset:.3f} s "
                        f"lasting {dur:.3f} s")

    heard = sum(1 for s in sounds if s[2] in ("tik", "gong"))
    if failures:
        print("FAIL:")
        for f in failures:
            print("  " + f)
        return 1
    print(f"OK: {heard} sounds, every countdown heard whole and on time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
