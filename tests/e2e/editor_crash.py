#!/usr/bin/python3
"""Edits in the question editor that a crash must not lose, and their draft offered back.

Usage:
  editor_crash.py edit DRAFTS   on a file of four questions: question 2 and its answer
                                changed, a question added after it, the fourth deleted, the
                                first moved down; then waits for the draft in DRAFTS to hold
                                every one of these edits
  editor_crash.py restore       at the editor's start: the draft offered with «Восстановить»
                                and «Отбросить»; «Восстановить» pressed, the table holds
                                every edit
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import glob
import json
import os
import sys

import pyatspi

from atspi_common import Mismatch, press, retry, walk
import editor_atspi as ed

OPENED = [("Вопрос %d" % n, "Ответ %d" % n, "", "") for n in range(1, 5)]
CHANGED = ("Вопрос 2, исправленный: «какой знак?»", "Ответ 2 — новый", "", "")
ADDED = ("Новый вопрос, добавленный после второго", "Новый ответ", "", "")
# After every edit: 2 changed, 1, the new one, 3.
EDITED = [CHANGED, OPENED[0], ADDED, OPENED[2]]
RESTORE, DISCARD = ed.CHOICES["Restore"], ed.CHOICES["Discard"]


def edit(drafts):
    _, frame = ed.wait_for_editor()
    ed.expect_rows(frame, OPENED)
    ed.select_row(frame, 1)
    ed.enter(frame, "Question", CHANGED[0])
    ed.enter(frame, "Answer", CHANGED[1])
    ed.give(frame, "AddRow")
    ed.expect_rows(frame, [OPENED[0], CHANGED, ("", "", "", "")] + OPENED[2:])
    ed.enter(frame, "Question", ADDED[0])
    ed.enter(frame, "Answer", ADDED[1])
    ed.select_row(frame, 4)
    ed.give(frame, "DeleteRow")
    ed.expect_rows(frame, [OPENED[0], CHANGED, ADDED, OPENED[2]])
    ed.select_row(frame, 0)
    ed.give(frame, "MoveDown")
    ed.expect_rows(frame, EDITED)
    print("ok: two texts changed, a question added, one deleted, one moved")
    retry("the draft holding every edit", lambda: draft_holds(drafts, EDITED), 10)
    print("ok: the draft holds every edit")


def draft_holds(drafts, wanted):
    files = glob.glob(os.path.join(drafts, "*"))
    if len(files) != 1:
        raise Mismatch("%d drafts in %s" % (len(files), drafts))
    with open(files[0], encoding="utf-8") as f:
        rows = json.load(f)["rows"]
    have = [(row.get("question", ""), row.get("answer", "")) for row in rows]
    if have != [row[:2] for row in wanted]:
        raise Mismatch("the draft holds %r" % have)


def offer():
    """The button «Восстановить» of the program's dialog, and whether «Отбросить» is there."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != "triviada":
            continue
        for window in app:
            if window is None:
                continue
            buttons = {node.name: node for node in walk(window)
                       if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
            if RESTORE in buttons:
                if DISCARD not in buttons:
                    raise Mismatch("«%s» is offered without «%s»" % (RESTORE, DISCARD))
                return buttons[RESTORE]
    raise Mismatch("no window of triviada offers «%s»" % RESTORE)


def restore():
    press(retry("the draft offered", offer))
    print("ok: the draft is offered with «%s» and «%s»; «%s» pressed" % (RESTORE, DISCARD,
                                                                        RESTORE))
    _, frame = ed.wait_for_editor()
    ed.expect_rows(frame, EDITED)
    print("ok: the table holds every edit made before the crash")
    ed.expect_unsaved(frame, True)


def main():
    if sys.argv[1] == "edit":
        edit(sys.argv[2])
    elif sys.argv[1] == "restore":
        restore()
    else:
        sys.exit("FAIL: no step %r" % sys.argv[1])


if __name__ == "__main__":
    main()
