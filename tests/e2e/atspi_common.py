"""What the tests that read the board through AT-SPI share: finding the running board in the
accessibility tree, walking it, waiting for a check to pass and pressing a control through
its accessible action, as a screen reader does."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import pyatspi  # noqa: E402

TIMEOUT = 30.0


class Mismatch(Exception):
    pass


def walk(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from walk(child)


def programs():
    """Every running triviada in the tree, each with its frames, read from the program itself,
    never from a stale copy; one that goes away while being read is left out."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.name != "triviada":
                continue
            app.setCacheMask(Atspi.Cache.NONE)
            frames = [frame for frame in app
                      if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME]
            yield app, frames
        except Exception:  # an application that went away while being read
            continue


def find_board(title="ТРИВИАДА"):
    """The board's application and its frame, or another of its windows by its title, once
    both are in the tree."""
    for app, frames in programs():
        for frame in frames:
            if frame.name == title:
                return app, frame
    return None, None


def retry(what, check, seconds=TIMEOUT):
    """Runs check until it passes; fails with the last mismatch when time runs out."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            return check()
        except Exception as error:  # a mismatch, or the tree changing under the reader
            if time.monotonic() > deadline:
                sys.exit("FAIL: %s: %s" % (what, error))
        time.sleep(0.2)


def wait_for_board(title="ТРИВИАДА"):
    """The board's frame, or another window of the program by its title, waited for until it
    is in the tree."""

    def board():
        _, frame = find_board(title)
        if frame is None:
            raise Mismatch("no application 'triviada' with a frame %r" % title)
        return frame

    frame = retry("finding %r" % title, board)
    print("ok: found the frame %r through AT-SPI" % title)
    return frame


def press(control):
    actions = control.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index).lower() in ("press", "click"):
            if not actions.doAction(index):
                sys.exit("FAIL: the press action of %r was refused" % control.name)
            return
    names = [actions.getName(i) for i in range(actions.nActions)]
    sys.exit("FAIL: %r has no press action, only %s" % (control.name, names))
