#!/usr/bin/python3
"""Plays the running board through AT-SPI, as a screen reader would, and reads back every
control: each button's caption with whether it is showing and enabled, and the text of every
label that is showing, by its place on the board.

Usage:
  atspi_game.py press CAPTION...   press each button in turn, each once it can be pressed
                                   (a countdown is waited out), and wait for its click
  atspi_game.py dump FILE          writes what the board shows to FILE
  atspi_game.py same FILE [except LABEL_PLACE...]
                                   waits until the board shows what FILE holds, the labels at
                                   the places named left out ("x,y,w,h" from the board's
                                   top-left); fails with the differences
  atspi_game.py countdown ABOVE    waits until the countdown has run to its end: figures one
                                   a second down to 0, the first seen above ABOVE, then the
                                   answer button showing
  atspi_game.py figure TEXT        waits until the countdown figure reads TEXT
  atspi_game.py labels TITLE       prints the text of every label showing in the program's
                                   window of that title, one a line
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import sys

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board, walk

FIGURE = (328, 56, 145, 153)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def board_state(frame):
    """{"button CAPTION": "showing enabled", "label x,y,w,h": text}, places from the canvas."""
    canvas = next(n for n in walk(frame) if n.getRole() == pyatspi.ROLE_FILLER)
    ox, oy, _, _ = extents(canvas)
    state = {}
    for node in walk(frame):
        role = node.getRole()
        have = set(node.getState().getStates())
        if role == pyatspi.ROLE_PUSH_BUTTON:
            state["button " + node.name] = "%s %s" % (
                "showing" if pyatspi.STATE_SHOWING in have else "hidden",
                "enabled" if pyatspi.STATE_ENABLED in have else "disabled")
        elif role == pyatspi.ROLE_LABEL and pyatspi.STATE_SHOWING in have:
            x, y, w, h = extents(node)
            state["label %d,%d,%d,%d" % (x - ox, y - oy, w, h)] = node.name
    return state


def button(frame, caption):
    for node in walk(frame):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == caption:
            return node
    raise Mismatch("no button %r" % caption)


def pressable(frame, caption):
    node = button(frame, caption)
    have = set(node.getState().getStates())
    if pyatspi.STATE_SHOWING not in have or pyatspi.STATE_ENABLED not in have:
        raise Mismatch("%r cannot be pressed yet" % caption)
    return node


def label_at(frame, place):
    """The label at `place`, found once: its text can then be read quickly and often."""
    canvas = next(n for n in walk(frame) if n.getRole() == pyatspi.ROLE_FILLER)
    ox, oy, _, _ = extents(canvas)
    for node in walk(frame):
        if node.getRole() == pyatspi.ROLE_LABEL:
            x, y, w, h = extents(node)
            if (x - ox, y - oy, w, h) == place:
                return node
    raise Mismatch("no label at %s" % (place,))


def label_text(frame, place):
    return label_at(frame, place).name


def press_all(frame, captions):
    for caption in captions:
        press(retry("waiting to press %s" % caption, lambda: pressable(frame, caption), 20))

        # The press is a click a moment later; every button of the board is hidden or
        # locked by its own click, and then its handler has run.
        def pressed():
            try:
                pressable(frame, caption)
            except Mismatch:
                return
            raise Mismatch("%r can still be pressed" % caption)

        retry("after pressing %s" % caption, pressed, 10)
        print("ok: pressed %s" % caption)


def read_state(path):
    state = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("\t")
            state[key] = value.replace("\\n", "\n")
    return state


def write_state(path, state):
    with open(path, "w", encoding="utf-8") as f:
        for key in sorted(state):
            f.write("%s\t%s\n" % (key, state[key].replace("\n", "\\n")))


def same(frame, path, left_out):
    wanted = read_state(path)
    skip = {"label " + place for place in left_out}

    def check():
        have = board_state(frame)
        keys = (set(wanted) | set(have)) - skip
        differ = ["%s: %r, expected %r" % (k, have.get(k), wanted.get(k))
                  for k in sorted(keys) if have.get(k) != wanted.get(k)]
        if differ:
            raise Mismatch("; ".join(differ))

    retry("the board as before", check, 20)
    print("ok: every control as in %s" % path)


def countdown(frame, above):
    seen = []
    figure = retry("finding the figure", lambda: label_at(frame, FIGURE))
    answer = button(frame, "ОТВЕТ")

    def figures():
        text = figure.name
        if text and (not seen or seen[-1] != text):
            seen.append(text)
        if pyatspi.STATE_SHOWING not in set(answer.getState().getStates()):
            raise Mismatch("the countdown shows %s so far" % seen)

    retry("the countdown", figures, 20)
    run = [str(n) for n in range(int(seen[0]), -1, -1)] if seen and seen[0].isdigit() else []
    if seen != run or int(seen[0]) <= above:
        sys.exit("FAIL: the countdown showed %s, not a run from above %d to 0" % (seen, above))
    print("ok: the countdown showed %s, then ОТВЕТ" % " ".join(seen))


def showing_labels(frame):
    return [node.name for node in walk(frame) if node.getRole() == pyatspi.ROLE_LABEL
            and pyatspi.STATE_SHOWING in set(node.getState().getStates())]


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "labels":
        frame = wait_for_board(args[0])
        for text in retry("reading the labels", lambda: showing_labels(frame)):
            print(text.replace("\n", " "))
        return
    frame = wait_for_board()
    if command == "press":
        press_all(frame, args)
    elif command == "dump":
        write_state(args[0], retry("reading the board", lambda: board_state(frame)))
    elif command == "same":
        same(frame, args[0], args[2:] if args[1:2] == ["except"] else [])
    elif command == "countdown":
        countdown(frame, int(args[0]))
    elif command == "figure":
        node = retry("finding the figure", lambda: label_at(frame, FIGURE))

        def figure():
            if node.name != args[0]:
                raise Mismatch("the figure reads %r" % node.name)

        retry("the figure %s" % args[0], figure, 20)
    else:
        sys.exit("FAIL: no command %r" % command)


if __name__ == "__main__":
    main()
