#!/usr/bin/python3
"""Reads the board's countdown figure off the X server and checks it against the clicks.

  figure_watch.py watch WINDOW SECONDS RECORD [--rect X,Y,W,H]
      Watches the figure's rectangle of the board's window (X window id WINDOW) through the
      DAMAGE extension for SECONDS, and writes to RECORD one line for each picture the
      rectangle settles on: "<wall-clock time it was first drawn> <hash of its pixels>".
      The first line is the rectangle as it is before anything happens. Prints "ready" on
      standard output once it watches. --rect watches another rectangle of the client area.
  figure_watch.py check RECORD --click T [--click T ...] [--until T]
      For every click on a number (wall-clock time T) expects the figures 4, 3, 2, 1 and 0 a
      second apart, the first a second after the click, and the empty rectangle again at
      six seconds: six new pictures, five different figures and then the picture from before
      the countdown, none of them HANG_S or more after its second. When each came is
      printed; how close to its second is no verdict, since a busy machine draws late, but a
      board that waited on its sound server (libpulse's 30 s, a stalled server's 40 s) is
      seconds late. Pictures after --until (the board was ended then) are left out. Prints
      what it found; exit status 1 when any of that does not hold.
  figure_watch.py first RECORD --after T
      Prints how many seconds after T the rectangle was first drawn anew (or "none").

The board stays responsive whatever its sound server does, so the figures keep their time
even while the server hangs; that is what this checks from outside the board.
"""

import argparse
import hashlib
import select
import sys
import time

FIGURE = (328, 56, 145, 153)  # Label7 in the client area, which lies under the menu bar
CLIENT_HEIGHT = 616
SETTLE_S = 0.080  # the rectangle is read once no drawing has touched it for this long
HANG_S = 5.0  # a picture this late is a board that waited, not a busy machine
TICKS = 5


def watch(window_id, seconds, record, rect=FIGURE):
    from Xlib import X, display
    from Xlib.ext import damage

    d = display.Display()
    if not d.has_extension("DAMAGE"):
        sys.exit("the X server has no DAMAGE extension")
    d.damage_query_version()
    window = d.create_resource_object("window", window_id)
    menu = window.get_geometry().height - CLIENT_HEIGHT
    x, y, w, h = rect[0], rect[1] + menu, rect[2], rect[3]
    window.damage_create(damage.DamageReportRawRectangles)
    d.sync()

    def picture():
        data = window.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        return hashlib.sha1(data).hexdigest()[:12]

    out = open(record, "w", buffering=1)
    last = picture()
    out.write(f"{time.time():.3f} {last}\n")
    print("ready", flush=True)
    end = time.time() + seconds
    first_drawn = None  # time of the first drawing since the rectangle last settled
    last_drawn = None
    while time.time() < end:
        wait = end - time.time()
        if last_drawn is not None:
            wait = min(wait, max(0.0, last_drawn + SETTLE_S - time.time()))
        readable, _, _ = select.select([d], [], [], wait)
        now = time.time()
        for _ in range(d.pending_events() if readable else 0):
            event = d.next_event()
            if not hasattr(event, "drawable_geometry"):  # not a DamageNotify
                continue
            a = event.area
            if a.x < x + w and x < a.x + a.width and a.y < y + h and y < a.y + a.height:
                first_drawn = first_drawn or now
                last_drawn = now
        if last_drawn is not None and time.time() - last_drawn >= SETTLE_S:
            now_picture = picture()
            if now_picture != last:
                out.write(f"{first_drawn:.3f} {now_picture}\n")
                last = now_picture
            first_drawn = last_drawn = None
    out.close()


def check(record, clicks, until_time):
    lines = [line.split() for line in open(record) if line.strip()]
    changes = [(float(t), h) for t, h in lines]
    blank = changes[0][1]
    changes = [c for c in changes[1:] if c[0] < until_time]
    failures = []
    clicks = sorted(clicks)
    for q, click in enumerate(clicks, 1):
        until = clicks[q] if q < len(clicks) else float("inf")
        mine = [c for c in changes if click < c[0] < until]
        print(f"--- countdown {q}: {len(mine)} pictures")
        for k, (t, h) in enumerate(mine, 1):
            print(f"{k:3} {t - click:8.3f} s after the click  {'empty' if h == blank else h}")
        if len(mine) != TICKS + 1:
            failures.append(f"countdown {q}: {len(mine)} pictures, expected {TICKS + 1}")
            continue
        for k, (t, _) in enumerate(mine, 1):
            if t - click - k >= HANG_S:
                failures.append(f"countdown {q}: picture {k} at {t - click:.3f} s, "
                                f"{HANG_S} s or more after its second: the board waited")
        figures = [h for _, h in mine[:TICKS]]
        if len(set(figures)) != TICKS or blank in figures:
            failures.append(f"countdown {q}: the five figures are not five different pictures")
        if mine[TICKS][1] != blank:
            failures.append(f"countdown {q}: the figure did not empty at the end")
    if failures:
        print("FAIL:")
        for f in failures:
            print("  " + f)
        return 1
    print(f"OK: {len(clicks)} countdowns, every figure drawn in turn without a wait")
    return 0


def first(record, after):
    lines = [line.split() for line in open(record) if line.strip()]
    later = [float(t) for t, _ in lines[1:] if float(t) > after]
    print(f"{later[0] - after:.3f}" if later else "none")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="command", required=True)
    w = sub.add_parser("watch")
    w.add_argument("window", type=lambda s: int(s, 0))
    w.add_argument("seconds", type=float)
    w.add_argument("record")
    w.add_argument("--rect", type=lambda s: tuple(int(v) for v in s.split(",")), default=FIGURE)
    f = sub.add_parser("first")
    f.add_argument("record")
    f.add_argument("--after", type=float, required=True)
    c = sub.add_parser("check")
    c.add_argument("record")
    c.add_argument("--click", type=float, action="append", required=True)
    c.add_argument("--until", type=float, default=float("inf"))
    args = ap.parse_args()
    if args.command == "watch":
        watch(args.window, args.seconds, args.record, args.rect)
        return 0
    if args.command == "first":
        return first(args.record, args.after)
    return check(args.record, args.click, args.until)


if __name__ == "__main__":
    sys.exit(main())
