"""The question editor's commands, their keys, its fields and its boxes' buttons, as the
editor's own table has them (src/editor/editor_names.cpp), read from that table so that no name
or key is spelled twice: COMMANDS and KEYS by the command's role, FIELDS by the field's, CHOICES
by the choice's. A key is spelled as xdotool takes it."""

import os
import re

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
NAMES_SOURCE = os.path.join(SOURCES, "editor", "editor_names.cpp")
# A name the table takes from a lower layer, which gives its advice in the same words.
NAMED_ELSEWHERE = os.path.join(SOURCES, "questions", "spreadsheet_rows.h")


# The keys of the table as xdotool spells them: the desktop's standard ones (as Qt has them
# on X11) and Qt's own names of keys and modifiers.
STANDARD_KEYS = {"Open": "ctrl+o", "Save": "ctrl+s", "SaveAs": "ctrl+shift+s", "Undo": "ctrl+z",
                 "Redo": "ctrl+shift+z", "Quit": "ctrl+q"}
MODIFIERS = {"CTRL": "ctrl", "ALT": "alt", "SHIFT": "shift"}


def _qt_key(part):
    name = part.strip().split("::")[1]
    if name in MODIFIERS:
        return MODIFIERS[name]
    name = name[len("Key_"):]
    return name.lower() if len(name) == 1 else name  # Up, Insert, F5 as X names them


def _key(standard, own):
    if standard != "UnknownKey":
        return STANDARD_KEYS[standard]
    if own == "Qt::Key_unknown":
        return None
    return "+".join(_qt_key(part) for part in own.split("|"))


def _constants():
    text = open(NAMED_ELSEWHERE, encoding="utf-8").read()
    return dict(re.findall(r'constexpr const char\* (\w+) = "([^"]*)";', text))


def _names():
    text = open(NAMES_SOURCE, encoding="utf-8").read()
    constants = _constants()
    rows = re.findall(r'\{Command::(\w+), (?:"([^"]*)"|(\w+)),\s*"[^"]*"(?:\s*"[^"]*")*,\s*'
                      r'QKeySequence::(\w+),\s*([^}]*)\}', text)
    commands = {command: name or constants[constant] for command, name, constant, _, _ in rows}
    keys = {command: _key(standard, own.strip()) for command, _, _, standard, own in rows}
    fields = dict(re.findall(r'case Field::(\w+): return "([^"]*)"', text))
    choices = {choice: name.replace("&", "")
               for choice, name in re.findall(r'case Choice::(\w+): return "([^"]*)"', text)}
    if "Save" not in commands or "Table" not in fields or "Cancel" not in choices:
        raise SystemExit("FAIL: no commands, fields or choices read from %s" % NAMES_SOURCE)
    return commands, keys, fields, choices


# CHOICES: the buttons of the editor's boxes, by their choice, as a screen reader names them.
COMMANDS, KEYS, FIELDS, CHOICES = _names()
