#!/usr/bin/python3
"""The question editor with files shared and changed as teachers share them, driven through
AT-SPI as a screen reader does (editor_trust.sh runs the steps, each on the editor running as
process PID).

Usage:
  editor_trust.py changed PID TUR    an edit, then TUR replaced by another program: the editor
                                     asks at once; «Взять файл с диска» shows the file (the
                                     edit a Ctrl+Z away); another edit, TUR written in place,
                                     «Оставить мои правки», a save: TUR is the edit, TUR.bak
                                     the other program's file
  editor_trust.py edit PID N TEXT    question N set to TEXT, left unsaved
  editor_trust.py second PID         the second editor of a file is told it is being edited,
                                     «Только чтение» pressed: its title says so and it cannot
                                     save
  editor_trust.py protected PID TUR  a save of a write-protected TUR asks; «Отмена» leaves it,
                                     «Заменить всё равно» replaces it
  editor_trust.py save PID           «Сохранить» pressed; waits for the save
  editor_trust.py play PID           «Играть» pressed; prints the process of the board it
                                     starts on its last line
  editor_trust.py save-as PID PATH   «Сохранить как…» by its key, PATH typed into Qt's dialog
  editor_trust.py saved-as PID NAME  waits for the editor to edit the file NAME
  editor_trust.py board PROCESS QUESTION
                                     the board running as PROCESS shows QUESTION as question 1
  editor_trust.py long PID TEXT      question 1 set to TEXT: the window lies within the
                                     screen, and the question field shows TEXT whole, its last
                                     letter inside the field
  editor_trust.py dialog PID         Ctrl+O: Qt's file dialog has its buttons in Russian;
                                     «Отмена» closes it
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import os
import sys

import pyatspi

from atspi_common import Mismatch, press, programs, retry, walk
from atspi_first_pair import QUESTION, button, expect
import editor_atspi as ed

CHOICES = ed.CHOICES


editor_of = ed.editor_frame


def box(process, wanted, seconds=20):
    """The buttons of the box of process `process` that offers every choice in `wanted`."""

    def find():
        for app, _ in programs():
            if app.get_process_id() != process:
                continue
            for window in app:
                if window is None or ed._table_of(window) is not None:
                    continue
                buttons = {node.name: node for node in walk(window)
                           if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
                if all(CHOICES[choice] in buttons for choice in wanted):
                    return buttons
        raise Mismatch("no box of process %d offers %s" % (
            process, ", ".join("«%s»" % CHOICES[c] for c in wanted)))

    return retry("the box offering %s" % ", ".join(wanted), find, seconds)


def choose(process, wanted, choice):
    buttons = box(process, wanted)
    print("ok: the box offers %s" % ", ".join("«%s»" % CHOICES[c] for c in wanted))
    press(buttons[CHOICES[choice]])
    print("ok: «%s» pressed" % CHOICES[choice])

    # Gone before the next step: a box still in the tree would be taken for the next one.
    def gone():
        try:
            box(process, wanted, 0)
        except SystemExit:
            return
        raise Mismatch("the box is still there")

    retry("the box closed", gone, 10)


def file_text(path):
    try:
        return open(path, encoding="utf-8").read()
    except FileNotFoundError:
        return None


def wait_file(path, wanted, what):
    def check():
        have = file_text(path)
        if have != wanted:
            raise Mismatch("%s holds %r, expected %r" % (path, have, wanted))

    retry(what, check, 20)
    print("ok: %s" % what)


def question(frame, row):
    return ed.rows(frame)[row][ed.QUESTION]


def expect_question(frame, row, wanted):
    def check():
        have = question(frame, row)
        if have != wanted:
            raise Mismatch("question %d reads %r, expected %r" % (row + 1, have, wanted))

    retry("question %d" % (row + 1), check, 20)


def edit(frame, row, text):
    ed.select_row(frame, row)
    ed.enter(frame, "Question", text)
    expect_question(frame, row, text)


def replace_file(path, text):
    """Writes the file as most editors save: a new file renamed over the old one."""
    with open(path + ".theirs", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(path + ".theirs", path)


def changed(process, tur):
    frame = editor_of(process)
    edit(frame, 0, "Мой вопрос 1")
    ed.expect_unsaved(frame, True)
    theirs = "Их вопрос 1\nИх ответ 1\nВопрос 2\nОтвет 2\nВопрос 3\nОтвет 3\n"
    replace_file(tur, theirs)
    print("ok: %s replaced by another program under the unsaved edit" % tur)
    choose(process, ["TakeTheirs", "KeepMine", "SaveMineAs", "Cancel"], "TakeTheirs")
    expect_question(frame, 0, "Их вопрос 1")
    ed.expect_unsaved(frame, False)
    print("ok: the window shows the file as it is on the disk now")
    ed.give(frame, "Undo")
    expect_question(frame, 0, "Мой вопрос 1")
    print("ok: «%s» brings the edit back" % ed.COMMANDS["Undo"])

    edit(frame, 0, "Мой вопрос 2")
    again = "Их вопрос 2\nИх ответ 1\nВопрос 2\nОтвет 2\nВопрос 3\nОтвет 3\n"
    with open(tur, "w", encoding="utf-8") as out:  # written in place this time
        out.write(again)
    choose(process, ["TakeTheirs", "KeepMine", "SaveMineAs", "Cancel"], "KeepMine")
    expect_question(frame, 0, "Мой вопрос 2")
    ed.command(frame, "Save")
    # The window holds its own rows again since the undo: its answer 1 is its own.
    wait_file(tur, "Мой вопрос 2\nОтвет 1\nВопрос 2\nОтвет 2\nВопрос 3\nОтвет 3\n",
              "the save wrote the edit kept")
    wait_file(tur + ".bak", again, "the other program's file is kept as the backup")
    ed.expect_unsaved(frame, False)


def second(process):
    choose(process, ["ReadOnly", "Quit"], "ReadOnly")
    frame = editor_of(process)

    def read_only():
        if "только чтение" not in frame.name:
            raise Mismatch("the title reads %r" % frame.name)

    retry("the second editor's title", read_only, 10)
    print("ok: the second editor's title says so: %r" % frame.name)
    notice = ed.field_text(frame, "Notice")
    if "процесс" not in notice:
        sys.exit("FAIL: the notice does not name the other editor: %r" % notice)
    print("ok: the notice names the editor that holds the file: %r" % notice)
    for node in walk(frame):
        if node.name == ed.COMMANDS["Save"] and node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            if pyatspi.STATE_SENSITIVE in node.getState().getStates():
                sys.exit("FAIL: «%s» can be pressed in the editor that reads only" % node.name)
    print("ok: «%s» cannot be pressed there" % ed.COMMANDS["Save"])


def notice_after(frame, before, what):
    def check():
        notice = ed.field_text(frame, "Notice")
        if notice == before or notice.startswith("Сохраняю"):
            raise Mismatch("the notice reads %r" % notice)
        return notice

    return retry(what, check, 20)


def protected(process, tur):
    frame = editor_of(process)
    before = file_text(tur)
    ed.command(frame, "Save")
    choose(process, ["ReplaceAll", "SaveMineAs", "Cancel"], "Cancel")
    notice = notice_after(frame, "", "the notice after «%s»" % CHOICES["Cancel"])
    if file_text(tur) != before:
        sys.exit("FAIL: the write-protected file was replaced all the same")
    print("ok: the write-protected file is as it was; the notice reads %r" % notice)
    ed.command(frame, "Save")
    choose(process, ["ReplaceAll", "SaveMineAs", "Cancel"], "ReplaceAll")
    ed.expect_unsaved(frame, False)
    if file_text(tur) == before:
        sys.exit("FAIL: «%s» did not replace the file" % CHOICES["ReplaceAll"])
    print("ok: «%s» replaced it" % CHOICES["ReplaceAll"])


def save(process):
    frame = editor_of(process)
    ed.give(frame, "Save")
    ed.expect_unsaved(frame, False)


def play(process):
    print(ed.play(process))


def saved_as(process, name):
    frame = editor_of(process)

    def check():
        if not frame.name.startswith("%s — %s" % ("Подготовка вопросов", name)) or \
                frame.name.endswith("*"):
            raise Mismatch("the title reads %r" % frame.name)

    retry("the editor on %s" % name, check, 20)
    print("ok: the editor edits %s now: %r" % (name, frame.name))


def board(process, wanted):
    frame = retry("the board", lambda: ed.board_of(process))
    press(button(frame, "1"))
    expect(frame, QUESTION, wanted, "question 1")


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def inside(inner, outer):
    return (inner.x >= outer.x and inner.y >= outer.y and
            inner.x + inner.width <= outer.x + outer.width and
            inner.y + inner.height <= outer.y + outer.height)


def long(process, text):
    frame = editor_of(process)
    edit(frame, 0, text)
    screen = pyatspi.Registry.getDesktop(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    window = extents(frame)
    if not inside(window, screen):
        sys.exit("FAIL: the window (%d,%d %dx%d) is not within the screen (%dx%d)" % (
            window.x, window.y, window.width, window.height, screen.width, screen.height))
    print("ok: the window, %dx%d at %d,%d, lies within the %dx%d screen" % (
        window.width, window.height, window.x, window.y, screen.width, screen.height))

    def whole():
        field = ed.field(frame, "Question")
        box_ = extents(field)
        texts = field.queryText()
        first = texts.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        last = texts.getCharacterExtents(len(text) - 1, pyatspi.DESKTOP_COORDS)
        for letter, (x, y, width, height) in (("first", first), ("last", last)):
            if width <= 0 or not (box_.x <= x and x + width <= box_.x + box_.width and
                                  box_.y <= y and y + height <= box_.y + box_.height):
                raise Mismatch("the %s letter (%d,%d %dx%d) is outside the field "
                               "(%d,%d %dx%d)" % (letter, x, y, width, height, box_.x,
                                                  box_.y, box_.width, box_.height))
        if last[1] <= first[1]:
            raise Mismatch("the text is on one line: it does not wrap")
        return box_, (last[1] - first[1]) // max(1, first[3]) + 1

    box_, lines = retry("the question shown whole", whole, 10)
    print("ok: the %d-letter question shows whole in its field (%dx%d), on %d lines" % (
        len(text), box_.width, box_.height, lines))
    if not inside(box_, window):
        sys.exit("FAIL: the question field lies outside the window")
    cut = [node for node in walk(frame) if node.name == ed.FIELDS["PreviewCut"]]
    said = cut[0].description if cut else ""
    if said and "Вопрос" not in said:
        sys.exit("FAIL: the preview says %r of the cut" % said)
    print("ok: the preview says what is cut: %r" % (said or "nothing is cut"))


def window_of(process, title):
    for app, _ in programs():
        if app.get_process_id() != process:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    raise Mismatch("no window %r" % title)


def save_as(process, path):
    """«Сохранить как…» by its key; the name typed into Qt's dialog once its field has the
    focus, and the dialog's «Сохранить» pressed."""
    ed.key_command(editor_of(process), "SaveAs")
    title = "Сохранить вопросы как"
    window = retry("the dialog «%s»" % title, lambda: window_of(process, title), 20)

    def focused():
        for node in walk(window):
            if node.getRole() == pyatspi.ROLE_TEXT and \
                    pyatspi.STATE_FOCUSED in node.getState().getStates():
                return node
        raise Mismatch("no field of the dialog has the focus")

    field = retry("the dialog's name field", focused, 10)
    if not field.queryEditableText().setTextContents(path):
        sys.exit("FAIL: the dialog's name field refused the name")

    def typed():
        have = ed.text_of(field)
        if have != path:
            raise Mismatch("the field holds %r" % have)

    retry("the name typed", typed, 10)
    save = next((node for node in walk(window) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON
                 and node.name == "Сохранить"), None)
    if save is None:
        sys.exit("FAIL: no button «Сохранить» in Qt's dialog")
    press(save)
    print("ok: %s typed into Qt's dialog «%s», «Сохранить» pressed" % (path, title))


def dialog(process):
    frame = editor_of(process)
    ed.key_command(frame, "Open")
    title = "Открыть файл вопросов"

    def opened():
        return window_of(process, title)

    window = retry("Qt's file dialog", opened, 20)
    names = sorted({node.name for node in walk(window)
                    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name})
    print("ok: the file dialog's buttons: %s" % ", ".join(names))
    for wanted in ("Открыть", "Отмена"):
        if wanted not in names:
            sys.exit("FAIL: no button «%s» in the file dialog of the editor in Russian" % wanted)
    for english in ("Open", "Cancel"):
        if english in names:
            sys.exit("FAIL: the file dialog has a button %r in English" % english)
    cancel = next(node for node in walk(window)
                  if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Отмена")
    press(cancel)

    def closed():
        try:
            opened()
        except Mismatch:
            return
        raise Mismatch("the file dialog is still open")

    retry("the file dialog closed", closed, 10)
    print("ok: «Отмена» closed it")


def main():
    step, process = sys.argv[1], int(sys.argv[2])
    args = sys.argv[3:]
    if step == "changed":
        changed(process, args[0])
    elif step == "edit":
        edit(editor_of(process), int(args[0]) - 1, args[1])
    elif step == "second":
        second(process)
    elif step == "protected":
        protected(process, args[0])
    elif step == "save":
        save(process)
    elif step == "play":
        play(process)
    elif step == "save-as":
        save_as(process, args[0])
    elif step == "saved-as":
        saved_as(process, args[0])
    elif step == "board":
        board(process, args[0])
    elif step == "long":
        long(process, args[0])
    elif step == "dialog":
        dialog(process)
    else:
        sys.exit("FAIL: no step %r" % step)


if __name__ == "__main__":
    main()
