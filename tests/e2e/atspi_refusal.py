#!/usr/bin/python3
"""Reads the board's refusal of a question file through AT-SPI, as a screen reader does: the
message box of the running program, its text holding each of the given parts and none of the
forbidden ones, then pressed away with its OK button.

Usage: atspi_refusal.py <part>... [--not <forbidden part>...]
"""

import sys

import pyatspi

from atspi_common import Mismatch, press, retry, walk

TITLE = "ТРИВИАДА: ошибка"


def message_box():
    """The message box's window and the text it shows."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "triviada":
            continue
        for window in app:
            if window is None or window.name != TITLE:
                continue
            texts = [node.name for node in walk(window)
                     if node.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT) and node.name]
            if texts:
                return window, "\n".join(texts)
    raise Mismatch("no window %r of triviada with a text" % TITLE)


def main():
    arguments = sys.argv[1:]
    split = arguments.index("--not") if "--not" in arguments else len(arguments)
    wanted, forbidden = arguments[:split], arguments[split + 1:]

    def check():
        window, text = message_box()
        for part in wanted:
            if part not in text:
                raise Mismatch("the refusal lacks %r: %r" % (part, text))
        for part in forbidden:
            if part in text:
                sys.exit("FAIL: the refusal says %r: %r" % (part, text))
        return window, text

    window, text = retry("the refusal", check)
    print("ok: the board's message box reads %r" % text)
    buttons = [node for node in walk(window)
               if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "OK"]
    if not buttons:
        sys.exit("FAIL: the message box has no OK button")
    press(buttons[0])


if __name__ == "__main__":
    main()
