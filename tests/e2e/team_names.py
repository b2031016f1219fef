"""The teams' names on a real board, read through AT-SPI as a screen reader does: each judge
button carries its team's name whole, inside the button's place on the board; played through,
the result line names the winner. Usage: team_names.py buttons NAME1 NAME2 SCALE | play NAME1
RESULT. Prints each button's place as "x y w h" on a line of its own for the screenshot check."""

import sys

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board
from atspi_game import button, extents, press_all, pressable, walk

# The judge buttons' size on the designed board, in pixels.
DESIGNED = (161, 41)


def buttons(frame, names, scale):
    """scale: "1" for the designed size; "full" for the board scaled up full screen, whose scale
    the screen's height under the menu bar decides: the buttons more than half as large again
    and in their designed proportion."""
    for name in names:
        def placed():
            node = button(frame, name)
            _, _, w, h = extents(node)
            if scale == "1":
                want = DESIGNED
            else:
                factor = w / DESIGNED[0]
                if factor < 1.5:
                    raise Mismatch("%r is %dx%d, not scaled up" % (name, w, h))
                want = (w, round(DESIGNED[1] * factor))
            if abs(w - want[0]) > 2 or abs(h - want[1]) > 2:
                raise Mismatch("%r is %dx%d, not %dx%d" % (name, w, h, want[0], want[1]))
            return node
        node = retry("the button %r at scale %s" % (name, scale), placed)
        print("%d %d %d %d" % extents(node))
        print("ok: the judge button %r, whole, at scale %s" % (name, scale), file=sys.stderr)


def play(frame, winner, result):
    press_all(frame, ["1"])
    press(retry("waiting for ОТВЕТ", lambda: pressable(frame, "ОТВЕТ"), 30))
    press_all(frame, [winner, "ИТОГИ"])

    def shown():
        lines = [node.name for node in walk(frame)
                 if node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith("Результат")]
        if lines != [result]:
            raise Mismatch("the result line is %r, not %r" % (lines, result))
    retry("the result line", shown)
    print("ok: the result line reads %r" % result, file=sys.stderr)


def main():
    frame = wait_for_board()
    if sys.argv[1] == "buttons":
        buttons(frame, sys.argv[2:4], sys.argv[4])
    else:
        play(frame, sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
