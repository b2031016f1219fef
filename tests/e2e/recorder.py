#!/usr/bin/python3
"""Records a sound server's source and notes when each piece of the recording arrived.

  recorder.py SOURCE OUT.wav

Runs parecord on SOURCE (16-bit mono at 44100 Hz, 10 ms latency) until SIGINT or SIGTERM,
then writes OUT.wav and OUT.wav.times: one line "<samples so far> <wall-clock time>" for
each read, from which sound_onsets.py places every sample on the wall clock where it was
recorded. A sound server's clock need not keep pace with the wall clock (PipeWire's graph,
driven by a timer of its own when there is no sound card, drifts by most of a percent), so
one time for the whole recording would not do. OUT.wav.ready appears once half a second is
recorded, and OUT.wav.length holds the count of samples recorded so far, so that a test can
wait for a stretch of the server's own time to be recorded.
"""

import os
import signal
import subprocess
import sys
import time
import wave

RATE = 44100


def main():
    source, out = sys.argv[1], sys.argv[2]
    recorder = subprocess.Popen(
        ["parecord", "--raw", "--latency-msec=10", f"--device={source}", f"--rate={RATE}",
         "--channels=1", "--format=s16le"], stdout=subprocess.PIPE)
    stopping = []
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda *_: stopping.append(True))

    data = bytearray()
    reads = []
    ready = False
    fd = recorder.stdout.fileno()
    while not stopping:
        try:
            chunk = os.read(fd, 8192)
        except InterruptedError:
            continue
        if not chunk:
            break
        data += chunk
        reads.append((len(data) // 2, time.time()))
        with open(out + ".length.new", "w") as f:
            f.write(f"{len(data) // 2}\n")
        os.replace(out + ".length.new", out + ".length")
        if not ready and len(data) >= RATE:  # half a second of 16-bit samples
            open(out + ".ready", "w").close()
            ready = True
    recorder.terminate()
    recorder.wait()

    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data[: len(data) // 2 * 2]))
    with open(out + ".times", "w") as f:
        for samples, at in reads:
            f.write(f"{samples} {at:.6f}\n")
    return 0 if reads else 1


if __name__ == "__main__":
    sys.exit(main())
