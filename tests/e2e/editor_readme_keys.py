#!/usr/bin/env python3
"""Checks that the READMEs' tables of the question editor's keys give each command the keys
of the editor's own table (src/editor/editor_names.cpp), no more and no fewer, under the
names the editor shows. Usage: editor_readme_keys.py README...
"""

import re
import sys

from editor_names import COMMANDS, KEYS

HEADINGS = ("| Key | Command |\n", "| Клавиша | Команда |\n")
ARROWS = {"Up": "↑", "Down": "↓"}


def readme_spelling(key):
    """A key as README spells it: Ctrl+Shift+P, Alt+↑, F5."""
    parts = key.split("+")
    return "+".join(ARROWS.get(part, part[0].upper() + part[1:]) for part in parts)


def readme_table(readme):
    """Each command's name in the table, with the keys its row gives."""
    text = open(readme, encoding="utf-8").read()
    heading = next((h for h in HEADINGS if h in text), None)
    if heading is None:
        return None
    table = text.split(heading, 1)[1].split("\n\n", 1)[0]
    keys = {}
    for row in table.splitlines()[1:]:
        cells = row.strip("|").split("|")
        listed = re.findall(r"`([^`]+)`", cells[0])
        names = re.findall(r"«([^»]+)»", cells[1].split(":")[0])
        if len(names) == len(listed):  # «Выше», «Ниже» with Alt+↑, Alt+↓
            pairs = zip(names, [[key] for key in listed])
        else:
            pairs = [(name, listed) for name in names]
        for name, given in pairs:
            keys.setdefault(name, set()).update(given)
    return keys


def main():
    faults = []
    for readme in sys.argv[1:]:
        table = readme_table(readme)
        if table is None:
            faults.append("%s has no table of the editor's keys" % readme)
            continue
        for command, name in COMMANDS.items():
            wanted = {readme_spelling(KEYS[command])} if KEYS[command] else set()
            if table.get(name, set()) != wanted:
                faults.append("%s gives «%s» the keys %s, the editor %s" % (
                    readme, name, sorted(table.get(name, set())), sorted(wanted)))
        for name in set(table) - set(COMMANDS.values()):
            faults.append("%s lists «%s», which the editor has not" % (readme, name))
    for fault in faults:
        print(fault)
    print("%d commands of the editor, %d READMEs, %d faults" % (len(COMMANDS),
                                                                len(sys.argv) - 1, len(faults)))
    return 1 if faults or not COMMANDS else 0


if __name__ == "__main__":
    sys.exit(main())
