#!/usr/bin/env python3
"""Prints the table of Russian letter pairs in src/questions/russian_letter_pairs.h.

Counted over the Russian translations of the gettext catalogues a Debian system carries
(/usr/share/locale/ru/LC_MESSAGES/*.mo): for each letter of а to я, and for the start of a
word, how often each letter follows it. Ё counts as Е, as so many Russian texts write it. Each entry is -10 ln P(next | before), from 0 to 120,
with every pair counted once more than it was seen so that none is impossible.

Usage: scripts/russian-letter-pairs.py > src/questions/russian_letter_pairs.h
"""
import glob
import math
import re
import struct
import sys

LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюя"


def catalogue_texts(path):
    data = open(path, "rb").read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">"
    _, count, _, translations = struct.unpack(order + "4I", data[4:20])
    for n in range(count):
        length, offset = struct.unpack(order + "2I", data[translations + 8 * n:translations + 8 * n + 8])
        yield data[offset:offset + length].decode("utf-8", "replace")


def main():
    size = len(LETTERS) + 1  # the last row: a word's first letter
    counts = [[1] * len(LETTERS) for _ in range(size)]
    words = 0
    for path in sorted(glob.glob("/usr/share/locale/ru/LC_MESSAGES/*.mo")):
        for text in catalogue_texts(path):
            for word in re.findall("[" + LETTERS + "]+", text.lower().replace("ё", "е")):
                words += 1
                before = len(LETTERS)
                for letter in word:
                    at = LETTERS.index(letter)
                    counts[before][at] += 1
                    before = at
    print("#pragma once")
    print()
    print("// Made by scripts/russian-letter-pairs.py from %d Russian words; do not edit." % words)
    print("// kLetterPairs[before][next]: -10 ln P(next | before), letters а to я (ё as е); the")
    print("// last row is a word's first letter.")
    print("inline constexpr int kRussianLetters = %d;" % len(LETTERS))
    print("inline constexpr unsigned char kLetterPairs[%d][%d] = {" % (size, len(LETTERS)))
    for row in counts:
        total = sum(row)
        cells = [min(120, round(-10 * math.log(c / total))) for c in row]
        print("    {" + ", ".join(str(c) for c in cells) + "},")
    print("};")


if __name__ == "__main__":
    sys.exit(main())
