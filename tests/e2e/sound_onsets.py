#!/usr/bin/python3
"""Finds the sounds in a recording of the board and checks them against its countdowns.

The recording holds the board's two test sounds: "tik", a 1000 Hz beep of at least 60 ms,
and "gong", a 300 Hz tone of 1 s; the board's own built-in tone (880 Hz) is told apart from
both. For every click on a number it expects five ticks (or --ticks) and then the gong, and no other
sound anywhere. Every sound must also play whole: a tick cut short is a fault. When each
sound came, from its click and from the sound before, is printed as a figure and never
checked: a busy machine plays late, and how late belongs to the benchmarks
(bench_sound_onset), not to a verdict.

Without silences the sounds are the countdowns' in the order heard, six to each click; with
them, each countdown's are those heard between its click and the next.

A silence (--silence FROM:UNTIL) is a stretch in which the board cannot be heard, as while
its sound server is stopped: the sounds due in it are not expected, and any sound heard in
it, or later in place of one due in it, is a fault.

The click times are wall-clock times (seconds since the epoch); the recording is placed on
that clock by RECORDING.times, which recorder.py writes: each read of the recorder says its
last sample was there by the time the read came, and the earliest of these bounds over the
reads of the next two seconds places a sample.

Exit status 0 when every check holds, 1 otherwise; a table of the sounds found is printed
either way.
"""

import argparse
import array
import bisect
import math
import sys
import wave

FRAME_S = 0.010         # analysis frame
LEVEL = 0.02            # RMS of a frame that counts as sound, of full scale
ONSET_LEVEL = 0.05      # first sample this loud marks the onset
MERGE_GAP_S = 0.100     # quieter stretches this short stay inside one sound
CLASSIFY_S = 0.050      # the start of a sound that tells tik from gong

TICK_HZ, GONG_HZ, TONE_HZ = 1000.0, 300.0, 880.0
TICKS = 5
PERIOD_S = 1.0
MIN_TICK_S = 0.040      # the file is 60 ms
MIN_GONG_S = 0.700      # the file is 1 s, the last 0.1 s a fade
PLACING_S = 2.0         # the reads after a sample that place it on the wall clock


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


def wall_clock(path, rate):
    """A function from a sample's index in the recording to its wall-clock time."""
    reads = [tuple(float(v) for v in line.split()) for line in open(path + ".times")]
    ends = [r[0] for r in reads]

    def at(sample):
        first = bisect.bisect_left(ends, sample)
        if first == len(reads):
            first = len(reads) - 1
        horizon = reads[first][1] + PLACING_S
        best = math.inf
        for end, t in reads[first:]:
            if t > horizon:
                break
            best = min(best, t - (end - sample) / rate)
        return best
    return at


def find_sounds(rate, x, at):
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
        power = {kind: goertzel(head, rate, hz) for kind, hz in
                 (("tik", TICK_HZ), ("gong", GONG_HZ), ("tone", TONE_HZ))}
        best = max(power, key=power.get)
        rest = max(v for k, v in power.items() if k != best)
        sounds.append((at(onset), (end - onset) / rate, best if power[best] > 4 * rest else "?"))
    return sounds


def expected(click, silences, ticks=TICKS):
    """(time due, kind) of every sound of the countdown started at `click`, of `ticks` ticks."""
    due = [(click + k * PERIOD_S, "tik") for k in range(1, ticks + 1)]
    due.append((click + (ticks + 1) * PERIOD_S, "gong"))
    return [(t, kind) for t, kind in due if not any(a <= t <= b for a, b in silences)]


def check_countdown(q, want, mine):
    """The faults of one countdown: what was heard against what was due."""
    failures = []
    for k, (onset, dur, kind) in enumerate(mine, 1):
        least = MIN_TICK_S if kind == "tik" else MIN_GONG_S if kind == "gong" else None
        if least is None or dur < least:
            failures.append(f"countdown {q}: sound {k} ({kind}) lasted {dur:.3f} s, "
                            f"cut short or not one of the two sounds")
    got = [s[2] for s in mine]
    if got != [kind for _, kind in want]:
        failures.append(f"countdown {q}: heard {got or 'nothing'}, "
                        f"expected {[kind for _, kind in want]}")
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("recording")
    ap.add_argument("--click", type=float, action="append", required=True,
                    help="wall-clock time of a click on a number (repeatable)")
    ap.add_argument("--silence", action="append", default=[],
                    help="FROM:UNTIL, wall-clock times between which nothing is heard")
    ap.add_argument("--ticks", type=int, default=TICKS,
                    help="ticks of each countdown before its gong (the game's length)")
    args = ap.parse_args()

    rate, x = read_mono(args.recording)
    at = wall_clock(args.recording, rate)
    start, length = at(0), len(x) / rate
    # Times are printed from the recording's start.
    clicks = sorted(c - start for c in args.click)
    silences = [tuple(float(t) - start for t in s.split(":")) for s in args.silence]
    sounds = [(t - start, dur, kind) for t, dur, kind in find_sounds(rate, x, at)]
    end = at(len(x) - 1) - start

    failures = []
    print(f"recording: {length:.2f} s at {rate} Hz over {end:.2f} s of the wall clock; "
          "clicks at " + ", ".join(f"{c:.3f} s" for c in clicks)
          + "".join(f"; silent {a:.3f} to {b:.3f} s" for a, b in silences))
    print(f"{'#':>3} {'onset s':>9} {'from click':>11} {'interval':>9} {'length':>7}  kind")

    used = set()
    heard_after = [s for s in sounds if s[0] >= clicks[0]]
    for q, click in enumerate(clicks, 1):
        want = expected(click, silences, args.ticks)
        if silences:
            until = clicks[q] if q < len(clicks) else math.inf
            mine = [s for s in sounds if click <= s[0] < until]
        else:
            mine = heard_after[(q - 1) * len(want):q * len(want)]
        used.update(mine)
        print(f"--- countdown {q}")
        previous = None
        for k, (onset, dur, kind) in enumerate(mine, 1):
            interval = "" if previous is None else f"{onset - previous:9.3f}"
            print(f"{k:3} {onset:9.3f} {onset - click:11.3f} {interval:>9} {dur:7.3f}  {kind}")
            previous = onset
        failures += check_countdown(q, want, mine)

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
    print(f"OK: {heard} sounds, every countdown heard whole and in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
