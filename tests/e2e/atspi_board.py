#!/usr/bin/python3
"""Reads the running board through AT-SPI, as a screen reader does, from outside its process.

Every button and label must be in the accessibility tree with its caption or text as its
name, at the place the board draws it, with the buttons' visibility and enabled state as
states. Pressing a number through its accessible action must open its question, and what
the board then shows must reach the tree as it changes.

Usage: atspi_board.py <question count> <question 3 text>
The board must have been started on a question file of that many pairs, at its designed
size and place; DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import sys

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board, walk

# The board's client area as designed: every control's rectangle (x, y, width, height) from
# the top-left of the area under the menu bar.
NUMBERS = {
    "1": (24, 344, 97, 97),
    "2": (128, 344, 97, 97),
    "3": (232, 344, 97, 97),
    "4": (336, 344, 97, 97),
    "5": (440, 344, 97, 97),
    "6": (544, 344, 97, 97),
    "7": (648, 344, 97, 97),
}
# Caption: (rectangle, or None where it is hidden, showing, enabled).
BUTTONS = dict(
    {name: (rect, True, True) for name, rect in NUMBERS.items()},
    **{
        "СЛЕДУЮЩИЙ ТУР": ((776, 0, 161, 33), True, False),
        "1 КОМАНДА": ((776, 96, 161, 41), True, False),
        "2 КОМАНДА": ((776, 200, 161, 41), True, False),
        "НЕВЕРНО": ((776, 304, 161, 41), True, False),
        "ОТВЕТ": (None, False, True),
        "ИТОГИ": (None, False, True),
    },
)
QUESTION = (0, 440, 933, 89)
# Every label by its rectangle, with the text it shows when the board opens. "{count}" is
# the number of questions loaded.
LABELS = {
    (776, 0, 161, 537): "",
    (784, 32, 145, 33): "1",
    (824, 64, 73, 33): "ТУР",
    (776, 120, 153, 73): "0",
    (776, 224, 153, 89): "0",
    (776, 328, 153, 73): "0",
    QUESTION: "",
    (0, 528, 937, 89): "",
    (328, 56, 145, 153): "",
    (56, 296, 41, 33): "",
    (584, 192, 73, 41): "{count}",
    (376, 344, 23, 90): "",
}


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def states(node):
    return set(node.getState().getStates())


def snapshot(frame):
    """The canvas's origin, and the buttons, labels and menu items under the frame."""
    canvas = None
    buttons, labels, menu_items = {}, [], {}
    for node in walk(frame):
        role = node.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON:
            if node.name in buttons:
                raise Mismatch("two buttons named %r" % node.name)
            buttons[node.name] = node
        elif role == pyatspi.ROLE_LABEL:
            labels.append(node)
        elif role == pyatspi.ROLE_MENU_ITEM:
            menu_items[node.name] = node
        elif role == pyatspi.ROLE_FILLER and canvas is None:
            canvas = node
    if canvas is None:
        raise Mismatch("no board canvas under the frame")
    x, y, _, _ = extents(canvas)
    return (x, y), buttons, labels, menu_items


def on_screen(origin, rect):
    return (origin[0] + rect[0], origin[1] + rect[1], rect[2], rect[3])


def label_at(origin, labels, rect):
    wanted = on_screen(origin, rect)
    found = [label for label in labels if extents(label) == wanted]
    if len(found) != 1:
        raise Mismatch("%d labels at %s" % (len(found), wanted))
    return found[0]


def check_opened(frame, count):
    origin, buttons, labels, menu_items = snapshot(frame)
    if set(buttons) != set(BUTTONS):
        raise Mismatch("buttons %s, expected %s" % (sorted(buttons), sorted(BUTTONS)))
    for name, (rect, showing, enabled) in BUTTONS.items():
        node = buttons[name]
        have = states(node)
        if (pyatspi.STATE_SHOWING in have) != showing:
            raise Mismatch("button %r: showing is %s" % (name, not showing))
        if (pyatspi.STATE_VISIBLE in have) != showing:
            raise Mismatch("button %r: visible is %s" % (name, not showing))
        for state in (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE):
            if (state in have) != enabled:
                raise Mismatch(
                    "button %r: %s is %s" % (name, pyatspi.stateToString(state), not enabled)
                )
        if rect is not None and extents(node) != on_screen(origin, rect):
            raise Mismatch(
                "button %r at %s, expected %s" % (name, extents(node), on_screen(origin, rect))
            )
    if len(labels) != len(LABELS):
        raise Mismatch("%d labels, expected %d" % (len(labels), len(LABELS)))
    for rect, text in LABELS.items():
        label = label_at(origin, labels, rect)
        wanted = text.format(count=count)
        if label.name != wanted:
            raise Mismatch("label at %s reads %r, expected %r" % (rect, label.name, wanted))
        if pyatspi.STATE_SHOWING not in states(label):
            raise Mismatch("label at %s is not showing" % (rect,))
    exit_item = menu_items.get("ВЫХОД")
    if exit_item is None or pyatspi.STATE_ENABLED not in states(exit_item):
        raise Mismatch("no enabled menu item ВЫХОД among %s" % sorted(menu_items))


def check_question_open(frame, question):
    origin, buttons, labels, _ = snapshot(frame)
    text = label_at(origin, labels, QUESTION).name
    if text != question:
        raise Mismatch("the question strip reads %r, expected %r" % (text, question))
    if pyatspi.STATE_SHOWING in states(buttons["3"]):
        raise Mismatch("button 3 is still showing")
    for name in NUMBERS:
        if name == "3":
            continue
        have = states(buttons[name])
        if pyatspi.STATE_SHOWING not in have or pyatspi.STATE_ENABLED in have:
            raise Mismatch("number %s should be showing and locked" % name)


def check_answer_offered(frame):
    _, buttons, _, _ = snapshot(frame)
    if pyatspi.STATE_SHOWING not in states(buttons["ОТВЕТ"]):
        raise Mismatch("ОТВЕТ has not appeared")


def main():
    count, question = sys.argv[1], sys.argv[2]
    frame = wait_for_board()
    retry("the board as it opens", lambda: check_opened(frame, count))
    print("ok: every button and label has its name, place and states")

    _, buttons, _, _ = snapshot(frame)
    press(buttons["3"])
    retry("after pressing 3", lambda: check_question_open(frame, question))
    print("ok: pressing 3 through AT-SPI opened its question; the tree follows the board")
    retry("after the countdown", lambda: check_answer_offered(frame), seconds=20)
    print("ok: ОТВЕТ became showing after the countdown")


if __name__ == "__main__":
    main()
