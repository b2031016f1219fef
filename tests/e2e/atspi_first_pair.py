#!/usr/bin/python3
"""Reads what the running board shows of its file through AT-SPI, as a screen reader does:
the number of questions, then question 1 and, after the countdown, its answer, each pressed
through its accessible action.

Usage: atspi_first_pair.py <question count> [<question 1> <answer 1>]
"""

import sys

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board, walk

COUNT = (584, 192, 73, 41)
QUESTION = (0, 440, 933, 89)
ANSWER = (0, 528, 937, 89)


def controls(frame):
    """The frame's client origin, its buttons by caption and its labels by rectangle."""
    buttons, labels = {}, {}
    top = None
    for node in walk(frame):
        role = node.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON:
            buttons[node.name] = node
        elif role == pyatspi.ROLE_LABEL:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            labels[(box.x, box.y, box.width, box.height)] = node
    # The client area's origin: where the question strip lies less its place on the board.
    for (x, y, w, h) in labels:
        if (w, h) == QUESTION[2:]:
            top = (x - QUESTION[0], y - QUESTION[1])
    if top is None:
        raise Mismatch("no question strip among the labels")
    return top, buttons, labels


def text_at(frame, rect):
    origin, _, labels = controls(frame)
    place = (origin[0] + rect[0], origin[1] + rect[1], rect[2], rect[3])
    if place not in labels:
        raise Mismatch("no label at %s" % (rect,))
    return labels[place].name


def expect(frame, rect, wanted, what):
    def check():
        have = text_at(frame, rect)
        if have != wanted:
            raise Mismatch("%s reads %r, expected %r" % (what, have, wanted))

    retry(what, check, seconds=20)
    print("ok: %s reads %r" % (what, wanted))


def button(frame, caption):
    def find():
        _, buttons, _ = controls(frame)
        node = buttons.get(caption)
        if node is None or pyatspi.STATE_SHOWING not in node.getState().getStates():
            raise Mismatch("%s is not showing" % caption)
        return node

    return retry("the button %s" % caption, find, seconds=20)


def main():
    count = sys.argv[1]
    frame = wait_for_board()
    expect(frame, COUNT, count, "the number of questions")
    if len(sys.argv) < 4:
        return
    question, answer = sys.argv[2], sys.argv[3]
    press(button(frame, "1"))
    expect(frame, QUESTION, question, "question 1")
    press(button(frame, "ОТВЕТ"))
    expect(frame, ANSWER, answer, "answer 1")


if __name__ == "__main__":
    main()
