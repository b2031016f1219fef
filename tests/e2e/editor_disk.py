#!/usr/bin/python3
"""The question editor saving on a failing or slow disk, driven through AT-SPI.

Usage:
  editor_disk.py full TUR   question 1 changed and saved on a full disk: the notice tells of
                            the failure, naming the file; the edit stays in the table
  editor_disk.py slow TUR   question 1 changed and saved while every fsync takes seconds: the
                            window answers (its fields read, another row selected) while TUR
                            is still the old file; the notice then tells of the save
  editor_disk.py expected   prints the file the slow save must write
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import sys
import time

from atspi_common import Mismatch, retry
import editor_atspi as ed

OPENED = [("Вопрос %d" % n, "Ответ %d" % n, "", "") for n in range(1, 4)]
EDITED = [("Вопрос 1, исправленный перед сохранением", "Ответ 1", "", "")] + OPENED[1:]
FAILED = "Не удалось сохранить"
# How long a look at the window may take while the disk is busy: a window that waited for
# the disk would take the whole fsync, seconds.
ANSWER_SECONDS = 1.0


def edit_and_save(timing=False):
    _, frame = ed.wait_for_editor()
    ed.expect_rows(frame, OPENED)
    ed.select_row(frame, 0)
    ed.enter(frame, "Question", EDITED[0][0])
    ed.expect_rows(frame, EDITED)
    before = ed.field_text(frame, "Notice")
    if timing:
        timed("pressing «%s»" % ed.COMMANDS["Save"], lambda: ed.command(frame, "Save"))
    else:
        ed.command(frame, "Save")
    return frame, before


def full(tur):
    frame, _ = edit_and_save()

    def told():
        notice = ed.field_text(frame, "Notice")
        if FAILED not in notice or "%s»" % tur not in notice:
            raise Mismatch("the notice reads %r, not of the failed save of %s" % (notice, tur))
        return notice

    print("ok: the notice tells of the failure: %r" % retry("the notice", told, 20))
    ed.expect_rows(frame, EDITED)
    print("ok: the edit is still in the table")
    ed.expect_unsaved(frame, True)


def timed(what, call):
    start = time.monotonic()
    try:
        result = call()
    except Exception as error:  # no answer from the window in AT-SPI's own time
        sys.exit("FAIL: %s got no answer while the disk was busy: %s" % (what, error))
    took = time.monotonic() - start
    if took > ANSWER_SECONDS:
        sys.exit("FAIL: %s took %.2f s while the disk was busy" % (what, took))
    print("ok: %s answered in %.2f s while the disk was busy" % (what, took))
    return result


def slow(tur):
    old = open(tur, "rb").read()
    frame, before = edit_and_save(timing=True)
    timed("reading the question field", lambda: ed.field_text(frame, "Question"))
    timed("selecting row 2", lambda: ed.select_row(frame, 1))
    timed("reading the notice", lambda: ed.field_text(frame, "Notice"))
    if open(tur, "rb").read() != old:
        sys.exit("FAIL: the save was over before the window was read: the disk was not slow")
    print("ok: all that while the save was still going on")

    def saved():
        notice = ed.field_text(frame, "Notice")
        if open(tur, "rb").read() == old or notice == before or FAILED in notice:
            raise Mismatch("the notice reads %r" % notice)
        return notice

    print("ok: the save ended, the notice reads %r" % retry("the save", saved, 30))
    ed.expect_unsaved(frame, False)


def expected():
    lines = [text for row in EDITED for text in row[:2]]
    sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8"))


def main():
    if sys.argv[1] == "full":
        full(sys.argv[2])
    elif sys.argv[1] == "slow":
        slow(sys.argv[2])
    elif sys.argv[1] == "expected":
        expected()
    else:
        sys.exit("FAIL: no step %r" % sys.argv[1])


if __name__ == "__main__":
    main()
