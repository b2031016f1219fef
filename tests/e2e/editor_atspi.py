"""What the question editor's end-to-end tests share: the running editor found in the
accessibility tree, its commands and fields found by the accessible names of the editor's own
table (editor_names.py), commands given by their keys or pressed, texts typed or set and read
through AT-SPI as a screen reader does, and the game's table read cell by cell."""

import os
import re
import subprocess

import pyatspi

from atspi_common import Mismatch, press, programs, retry

from editor_names import CHOICES, COMMANDS, FIELDS, KEYS  # noqa: F401 (CHOICES for the tests)

# The table's columns, in their order: the round and the number in it come from the place.
ROUND, NUMBER, QUESTION, ANSWER, QUESTION_PICTURE, ANSWER_PICTURE = range(6)


def controls(root):
    """Every node under root but the table's cells and headers: a walk through a hundred rows
    asks the editor for each of them."""
    for child in root:
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from controls(child)


def _table_of(frame):
    for node in controls(frame):
        if node.getRole() == pyatspi.ROLE_TABLE and node.name == FIELDS["Table"]:
            return node
    return None


def find_editor():
    """The editor's application and its main window: the frame of a program named triviada
    that holds the table of questions."""
    for app, frames in programs():
        try:
            for frame in frames:
                if _table_of(frame) is not None:
                    return app, frame
        except Exception:  # an application that went away while being read
            continue
    return None, None


def wait_for_editor(seconds=30):
    def editor():
        app, frame = find_editor()
        if frame is None:
            raise Mismatch("no window of triviada with a table named %r" % FIELDS["Table"])
        return app, frame

    app, frame = retry("finding the editor", editor, seconds)
    print("ok: found the editor's window %r through AT-SPI" % frame.name)
    return app, frame


def named(root, name, roles=None):
    """The first control under root with that accessible name (and one of the roles)."""
    for node in controls(root):
        if node.name == name and (roles is None or node.getRole() in roles):
            return node
    raise Mismatch("no %s named %r" % ("control" if roles is None else roles, name))


BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_MENU_ITEM)


def command(frame, which, seconds=10):
    """Presses the editor's command (a key of COMMANDS) through its accessible action, its
    button first, else its menu item, once it can be pressed."""
    name = COMMANDS[which]

    def ready():
        found = [node for node in controls(frame) if node.name == name and node.getRole() in BUTTONS]
        found.sort(key=lambda node: node.getRole() == pyatspi.ROLE_MENU_ITEM)
        for node in found:
            if pyatspi.STATE_SENSITIVE in node.getState().getStates():
                return node
        raise Mismatch("no usable button or menu item %r" % name)

    press(retry("the command %r" % name, ready, seconds))


def key_command(frame, which):
    """Gives the editor's command (a key of COMMANDS) by its key (X11 only), the window
    focused, as a host at the keyboard does."""
    subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(frame.name),
                    "windowfocus", "--sync"], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", KEYS[which]], check=True)


def give(frame, which):
    """The command by its key where keys reach the window (E2E_KEYS=1), else pressed through
    AT-SPI."""
    if os.environ.get("E2E_KEYS") == "1":
        key_command(frame, which)
    else:
        command(frame, which)


def field(frame, which):
    return named(frame, FIELDS[which])


def text_of(node):
    """What a field shows: its text, or for a label its name or description."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return node.description or node.name


def field_text(frame, which):
    return text_of(field(frame, which))


def set_field(frame, which, text):
    """Replaces a field's text through AT-SPI, as a screen reader's user does, and waits for
    the field to hold it."""

    def done():
        node = field(frame, which)
        have = text_of(node)
        if have != text:
            if not node.queryEditableText().setTextContents(text):
                raise Mismatch("the field %r refused the text" % FIELDS[which])
            raise Mismatch("the field %r holds %r" % (FIELDS[which], have))

    retry("typing into %r" % FIELDS[which], done, 10)


def type_keys(frame, window_title, which, text):
    """Types a field's text on the keyboard (X11 only, editor_keyboard.sh): the window
    focused, the field given the focus, whatever it held deleted, then the text key by key."""
    subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(window_title),
                    "windowactivate", "--sync"], check=False, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(window_title),
                    "windowfocus", "--sync"], check=True)
    node = field(frame, which)
    if not node.queryComponent().grabFocus():
        raise Mismatch("the field %r took no focus" % FIELDS[which])

    def focused():
        if pyatspi.STATE_FOCUSED not in field(frame, which).getState().getStates():
            raise Mismatch("the field %r has no focus" % FIELDS[which])

    retry("the focus on %r" % FIELDS[which], focused, 5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "End", "shift+Home", "BackSpace"],
                   check=True)
    subprocess.run(["xdotool", "type", "--delay", "12", "--", text], check=True)

    def typed():
        have = field_text(frame, which)
        if have != text:
            raise Mismatch("the field %r holds %r" % (FIELDS[which], have))

    retry("the keys typed into %r" % FIELDS[which], typed, 10)


def enter(frame, which, text):
    """A field's text typed on the keyboard where keys reach the window from outside (X11,
    E2E_KEYS=1), else set through AT-SPI."""
    if os.environ.get("E2E_KEYS") == "1":
        type_keys(frame, frame.name, which, text)
    else:
        set_field(frame, which, text)


def table(frame):
    node = _table_of(frame)
    if node is None:
        raise Mismatch("no table %r" % FIELDS["Table"])
    return node.queryTable()


def rows(frame):
    """The table's rows, each the list of its cells' texts."""
    grid = table(frame)
    return [[grid.getAccessibleAt(row, column).name for column in range(grid.nColumns)]
            for row in range(grid.nRows)]


def expect_rows(frame, wanted, seconds=10):
    """Waits for the table to hold exactly `wanted`: (question, answer, question's picture,
    answer's picture) a row, each row numbered in its round of seven."""

    def check():
        have = rows(frame)
        if len(have) != len(wanted):
            raise Mismatch("%d rows, expected %d" % (len(have), len(wanted)))
        for index, (cells, row) in enumerate(zip(have, wanted)):
            place = [str(index // 7 + 1), str(index % 7 + 1)]
            if cells[:2] != place or tuple(cells[QUESTION:ANSWER_PICTURE + 1]) != tuple(row):
                raise Mismatch("row %d reads %r, expected %r" % (index + 1, cells[:6],
                                                                 place + list(row)))

    retry("the table's rows", check, seconds)
    print("ok: the table holds the %d rows expected" % len(wanted))


def select_row(frame, index):
    """Selects row `index` (from 0) as the host does: a click on its round's cell on X11, the
    cell's own accessible action elsewhere; waits for the panel to show its question."""
    grid = table(frame)
    cell = grid.getAccessibleAt(index, ROUND)
    question = grid.getAccessibleAt(index, QUESTION).name
    if os.environ.get("DISPLAY"):
        box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + box.height // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)
    else:
        press_cell(cell)
    current_row(frame, question)


def press_cell(cell):
    actions = cell.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index).lower() in ("toggle", "press", "click", "setfocus"):
            actions.doAction(index)
            return
    raise Mismatch("the cell has no action to select it")


def expect_unsaved(frame, unsaved):
    """Waits for the window's title to carry the mark of edits not saved, or not to."""

    def check():
        if frame.name.endswith("*") != unsaved:
            raise Mismatch("the title reads %r" % frame.name)

    retry("the title's unsaved mark", check, 10)
    print("ok: the title %s the mark of unsaved edits: %r" % ("bears" if unsaved else "lacks",
                                                             frame.name))


def current_row(frame, wanted_question):
    """Waits for the panel's question field to show the selected row's question."""

    def check():
        have = field_text(frame, "Question")
        if have != wanted_question:
            raise Mismatch("the question field reads %r, expected %r" % (have, wanted_question))

    retry("the selected row", check, 10)


def board_of(process, title="ТРИВИАДА"):
    """The board's frame in the program running as `process`: the editor's own process holds
    board windows too, off the screen, for its preview."""
    for app, frames in programs():
        if app.get_process_id() == process:
            for frame in frames:
                if frame.name == title:
                    return frame
    raise Mismatch("no board in process %d" % process)


def boards_besides(process, title="ТРИВИАДА"):
    """The processes of triviada, other than `process`, that have a board's frame."""
    return [app.get_process_id() for app, frames in programs()
            if app.get_process_id() != process and any(f.name == title for f in frames)]


def play(editor):
    """Gives «Играть» in the editor running as `editor`; the process of the one board it
    starts, once it has a board's frame."""
    give(editor_frame(editor), "Play")
    print("ok: «%s» pressed" % COMMANDS["Play"])

    def started():
        found = boards_besides(editor)
        if len(found) != 1:
            raise Mismatch("%d boards besides the editor's own" % len(found))
        return found[0]

    return retry("the board «Играть» started", started)


def editor_frame(process):
    """The editor's window in the program running as `process`, waited for."""

    def find():
        for app, frames in programs():
            if app.get_process_id() != process:
                continue
            for frame in frames:
                if _table_of(frame) is not None:
                    return frame
        raise Mismatch("no editor's window in process %d" % process)

    return retry("the editor of process %d" % process, find, 30)
