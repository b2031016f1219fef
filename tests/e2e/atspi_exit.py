#!/usr/bin/python3
"""Chooses the board's exit command ВЫХОД through AT-SPI, as a screen reader user does: the
way to end the board where nothing can click, such as a compositor without input devices.

Usage: atspi_exit.py
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import pyatspi

from atspi_common import Mismatch, press, retry, wait_for_board, walk


def exit_command(frame):
    for node in walk(frame):
        if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name == "ВЫХОД":
            return node
    raise Mismatch("no menu item ВЫХОД under the board's frame")


def main():
    frame = wait_for_board()
    press(retry("finding ВЫХОД", lambda: exit_command(frame)))
    print("ok: chose ВЫХОД through AT-SPI")


if __name__ == "__main__":
    main()
