#!/usr/bin/python3
"""Plays the running board's questions in order through AT-SPI, as a screen reader does, and
reads each question strip: it holds the question's text and never the reference to its
picture, neither a bracket nor the file's name. Where a reference picture is given for a
question, the picture area on the screen is compared with it, the countdown figure's place
left out.

Usage: picture_references.py <shots folder> <question>|<name>[|<reference.png>] ...
(an empty name: a question whose brackets are its text)
"""

import subprocess
import sys

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board
from atspi_first_pair import QUESTION, button, controls, text_at

# The picture area of the designed board, and a square picture's place in it.
AREA = (8, 8, 760, 328)
SQUARE = (AREA[0] + (AREA[2] - AREA[3]) // 2, AREA[1], AREA[3], AREA[3])
FIGURE = (328, 56, 145, 153)
# How far, as a fraction of full scale, the mean difference from the reference may go: the
# board's smooth scaling and ImageMagick's are not the same filter.
MOST_DIFFERENCE = 0.03


def masked(source, target):
    """The image with the countdown figure's place blacked out."""
    left, top = FIGURE[0] - SQUARE[0], FIGURE[1] - SQUARE[1]
    subprocess.run(["convert", source, "-fill", "black", "-draw",
                    "rectangle %d,%d %d,%d" % (left, top, left + FIGURE[2] - 1,
                                              top + FIGURE[3] - 1), target], check=True)


def compare_picture(frame, reference, shots, n):
    origin, _, _ = controls(frame)
    shot = "%s/question-%d.png" % (shots, n)
    subprocess.run(["import", "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (SQUARE[2], SQUARE[3], origin[0] + SQUARE[0],
                                     origin[1] + SQUARE[1]), "+repage", shot], check=True)
    masked(shot, shot + ".masked.png")
    masked(reference, shot + ".reference.png")
    result = subprocess.run(["compare", "-metric", "MAE", shot + ".masked.png",
                             shot + ".reference.png", "null:"], capture_output=True, text=True)
    # "absolute (normalised)"
    difference = float(result.stderr.split("(")[1].split(")")[0])
    if difference > MOST_DIFFERENCE:
        raise Mismatch("the picture area differs from the reference by %.4f" % difference)
    return difference


def press_when_enabled(frame, caption):
    """Presses a button once it can be pressed: shown, enabled, with its press action."""

    def ready():
        node = button(frame, caption)
        if pyatspi.STATE_ENABLED not in node.getState().getStates():
            raise Mismatch("%s is not enabled" % caption)
        if node.queryAction().nActions == 0:
            raise Mismatch("%s has no action yet" % caption)
        return node

    press(retry("pressing %s" % caption, ready, seconds=20))


def play(frame, n, wanted, name, reference, shots):
    press_when_enabled(frame, str(n))

    def strip():
        have = text_at(frame, QUESTION)
        if have != wanted:
            raise Mismatch("the question strip reads %r, expected %r" % (have, wanted))
        # An empty name: the bracket is the question's own text.
        for shown in ("[", "]", name) if name else ():
            if shown in have:
                raise Mismatch("the question strip shows %r: %r" % (shown, have))

    retry("question %d" % n, strip, seconds=20)
    print("ok: question %d reads %r, without %r" % (n, wanted, name))
    if reference:
        difference = retry("question %d's picture" % n,
                           lambda: compare_picture(frame, reference, shots, n), seconds=20)
        print("ok: question %d's picture is the reference on its card (mean difference %.4f)"
              % (n, difference))
    press_when_enabled(frame, "ОТВЕТ")
    press_when_enabled(frame, "НЕВЕРНО")


def main():
    shots = sys.argv[1]
    frame = wait_for_board()
    for n, row in enumerate(sys.argv[2:], start=1):
        parts = row.split("|")
        play(frame, n, parts[0], parts[1], parts[2] if len(parts) > 2 else None, shots)


if __name__ == "__main__":
    main()
