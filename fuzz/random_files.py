#!/usr/bin/env python3
"""Writes question files that try every corner of the loader: line breaks of every kind and
in every place, UTF-8 well and badly formed, Windows-1251, NUL and control bytes, byte-order
marks, line counts around 200, and a few large files whose lines cross the sizes where the
loader changes its ways (1 MiB reads, 8 and 16 MiB files).

Usage: random_files.py FOLDER COUNT [SEED]
"""
import os
import random
import sys

BREAKS = [b"\n", b"\r\n", b"\r"]
# Two breaks at once: an empty line between them.
DOUBLE_BREAKS = [b"\r\r\n", b"\n\r", b"\n\n"]
PIECES = [
    b"word", b" ", b",", b'"', b"\t", b"\x00", b"\x1b[2J", b"\x7f",
    "Вопрос".encode(), "ё№".encode(), "😀".encode(), "€".encode(),  # UTF-8
    "Вопрос".encode("cp1251"), b"\x98", b"\xff", b"\xc0",  # Windows-1251
    b"\xc0\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\x80", b"\xe2\x82",  # not UTF-8
    b"\xef\xbb\xbf",
]


def line(rng, utf8_only):
    pieces = [p for p in PIECES if not utf8_only or is_utf8(p)]
    return b"".join(rng.choice(pieces) for _ in range(rng.choice([0, 1, 2, 5, 20])))


def is_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def line_break(rng):
    return rng.choice(DOUBLE_BREAKS) if rng.random() < 0.03 else rng.choice(BREAKS)


def small_file(rng):
    if rng.random() < 0.7:  # most files are whole pairs
        count = 2 * rng.choice([0, 1, 2, 3, 99, 100, rng.randrange(0, 101)])
    else:
        count = rng.choice([1, 3, 7, 199, 201, 202, rng.randrange(0, 220)])
    utf8_only = rng.random() < 0.5  # most files that are UTF-8 are UTF-8 all through
    out = b"\xef\xbb\xbf" if rng.random() < 0.2 else b""
    for n in range(count):
        out += line(rng, utf8_only)
        if n + 1 < count or rng.random() < 0.5:
            out += line_break(rng)
    if rng.random() < 0.05:
        out += line_break(rng)
    return out


def large_file(rng):
    size = rng.choice([(1 << 20) - 1, (1 << 20) + 1, 3 << 20, 9 << 20, 17 << 20, 30 << 20])
    letter = rng.choice(["ж".encode(), b"x", "Ж".encode("cp1251"), "😀".encode()])
    # A few bytes first, so that letters of several bytes straddle the loader's reads.
    first = b"q" * rng.randrange(4) + letter * (size // len(letter))
    if rng.random() < 0.3:  # a CR LF exactly across the 1 MiB reads of the earlier loader
        first = first[: (1 << 20) - 1]
    tail = rng.choice([b"a", b"\xff", "я".encode(), b"", "ё".encode()])
    lines = [first, b"answer", b"q" + tail, b"a"]
    out = b"".join(text + rng.choice(BREAKS) for text in lines)
    return out if rng.random() < 0.5 else out.rstrip(b"\r\n")


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 12)
    os.makedirs(folder, exist_ok=True)
    for n in range(count):
        data = large_file(rng) if n % 20 == 19 else small_file(rng)
        with open(os.path.join(folder, "random%04d" % n), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
