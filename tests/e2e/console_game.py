#!/usr/bin/python3
"""Plays the board from the host console alone, as the host does: every press is a mouse click
(xdotool) on a console button, found in the accessibility tree by its name, and both windows
are read through AT-SPI. The answer must be on the console from the press of its number and
on the board only once ОТВЕТ has been pressed.

Usage:
  console_game.py question <number> <judge button> <question> <answer> <judged line>
  console_game.py open <number> <question> <answer>     the question opened, left open
  console_game.py still <question> <answer>             it is open still, the answer hidden
  console_game.py finish <judge button> <answer> <judged line>   ОТВЕТ and the judgment
  console_game.py totals <result line>
  console_game.py exit
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus; the program runs
with --host-screen. With E2E_PRESS=atspi every press goes through the button's accessible
action instead of the mouse: on a Wayland desktop no outside program moves the pointer.
"""

import os
import subprocess
import sys

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board, walk

CONSOLE = "ТРИВИАДА — пульт ведущего"
COUNTDOWN = 20.0


def named(frame, role, name):
    for node in walk(frame):
        if node.getRole() == role and node.name == name:
            return node
    raise Mismatch("no %s named %r" % (role, name))


def texts(frame):
    """Every label's text, and every text box's, in a window."""
    found = []
    for node in walk(frame):
        role = node.getRole()
        if role == pyatspi.ROLE_LABEL:
            found.append(node.name)
        elif role == pyatspi.ROLE_TEXT:
            found.append(node.queryText().getText(0, -1))
    return found


def text_box(frame, name):
    return named(frame, pyatspi.ROLE_TEXT, name).queryText().getText(0, -1)


def usable(button):
    return pyatspi.STATE_SENSITIVE in button.getState().getStates()


def ready(frame, caption, seconds=10.0):
    """The console's button of that name, once it can be pressed."""

    def check():
        button = named(frame, pyatspi.ROLE_PUSH_BUTTON, caption)
        if not usable(button):
            raise Mismatch("%r cannot be pressed" % caption)
        return button

    return retry("%r ready on the console" % caption, check, seconds)


def click(button):
    """A mouse click in the middle of a button, as the host gives it."""
    name = button.name  # read first: ВЫХОД leaves nothing to read afterwards
    if os.environ.get("E2E_PRESS") == "atspi":
        press(button)
        print("ok: pressed %r on the console through AT-SPI" % name)
        return
    extents = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)
    print("ok: clicked %r on the console at %d,%d" % (name, x, y))


def expect(what, check):
    retry(what, check)
    print("ok: " + what)


def shows(frame, text):
    def check():
        if text not in texts(frame):
            raise Mismatch("%r is not shown" % text)

    return check


def open_question(console, board, number, asked, answer):
    click(ready(console, "Номер %s" % number))
    expect("the console shows %r and its answer; the board only the question" % asked,
           still_open(console, board, asked, answer))


def still_open(console, board, asked, answer):
    def check():
        on_console = (text_box(console, "Вопрос"), text_box(console, "Ответ"))
        if on_console != (asked, answer):
            raise Mismatch("the console shows %r / %r" % on_console)
        shows(board, asked)()
        if answer in texts(board):
            raise Mismatch("the board shows the answer already")

    return check


def finish(console, board, judge, answer, judged):
    reveal = ready(console, "ОТВЕТ", COUNTDOWN)
    if answer in texts(board):
        sys.exit("FAIL: the board showed the answer before ОТВЕТ")
    print("ok: at the gong the board still hides the answer")
    click(reveal)
    expect("the board shows the answer %r" % answer, shows(board, answer))
    click(ready(console, judge))
    expect("the console counts the judgment: %r" % judged, shows(console, judged))


def question(console, board, number, judge, asked, answer, judged):
    open_question(console, board, number, asked, answer)
    finish(console, board, judge, answer, judged)


def main():
    command = sys.argv[1]
    console = wait_for_board(CONSOLE)
    board = wait_for_board()
    if command == "question":
        question(console, board, *sys.argv[2:7])
    elif command == "open":
        open_question(console, board, *sys.argv[2:5])
    elif command == "still":
        expect("the question %r is open still, its answer hidden" % sys.argv[2],
               still_open(console, board, *sys.argv[2:4]))
    elif command == "finish":
        finish(console, board, *sys.argv[2:5])
    elif command == "totals":
        click(ready(console, "ИТОГИ"))
        expect("the board shows the result %r" % sys.argv[2], shows(board, sys.argv[2]))
    elif command == "exit":
        click(ready(console, "ВЫХОД"))
    else:
        sys.exit("FAIL: no command %r" % command)


if __name__ == "__main__":
    main()
