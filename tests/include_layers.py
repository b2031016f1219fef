#!/usr/bin/env python3
"""Checks that every include in src/ points down the layers, never up or sideways.

Each folder of src/ is a layer and may include headers of its own folder and of the layers it
builds on; a header of any other folder of src/ is a fault, whether it is included as
"folder/name.h" or as <folder/name.h> (src/ is an include folder of every layer, so both
compile). No two files of one folder include each other in a circle, however long: a file
is its header and its source together. A layer on Qt Core alone may include no header of another Qt module, and the names
of the controls include nothing. Usage: include_layers.py SRC_DIR [QTCORE_DIR]; without
QTCORE_DIR, Qt Core's headers are looked for where Qt installs them (qmake6, then Debian's folders).
"""
import pathlib
import re
import shutil
import subprocess
import sys

# What each layer may use, besides itself.
ALLOWED = {
    "names": set(),
    "hostkeys": set(),
    "questions": set(),
    "sound": set(),
    "files": set(),
    "journal": {"names", "files", "questions"},
    "pictures": {"questions"},
    "board": {"names", "hostkeys", "files", "questions", "sound"},
    "session": {"names", "hostkeys", "files", "journal", "board", "questions", "sound"},
    "keys": {"names", "hostkeys", "files", "board", "questions", "sound"},
    "console": {"names", "hostkeys", "files", "board", "questions", "sound"},
    "phones": {"names", "hostkeys", "files", "session", "journal", "console", "board", "questions", "sound"},
    "check": {"names", "hostkeys", "files", "board", "questions", "sound"},
    "editor": {"names", "hostkeys", "files", "check", "board", "questions", "sound"},
    "app": {"names", "hostkeys", "files", "session", "journal", "console", "phones", "check", "editor", "board", "keys",
            "questions", "sound"},
}

# The layers that include nothing at all, so that any layer may include them.
SELF_CONTAINED = {"names"}

# The layers whose only Qt module is Qt Core.
QT_CORE_ONLY = {"questions", "sound", "files", "journal", "hostkeys"}

# Both forms: "layer/name.h" and <layer/name.h>; the second is also how a system or Qt header
# is named, and is a header of ours when its first folder is a folder of src/.
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]', re.MULTILINE)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>", re.MULTILINE)


def qt_faults(path, layer, text, qt_core):
    """The Qt headers of `text` that are not Qt Core's, for a layer on Qt Core alone."""
    if layer not in QT_CORE_ONLY:
        return []
    faults = []
    for target in SYSTEM_INCLUDE.findall(text):
        if not target.startswith("Q"):
            continue
        module, _, header = target.rpartition("/")
        if module not in ("", "QtCore") or not (qt_core / header).is_file():
            faults.append(f"{path}: {layer} is on Qt Core alone, and <{target}> is no header of it")
    return faults


def circles(includes):
    """Each circle of `includes` (a file to the files of its folder it includes), as the
    files along it, the first again at the end; one circle per group of files caught in one."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        # Tarjan's strongly connected components, without recursion.
        work = [(start, iter(sorted(includes.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(includes.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[unit] = min(low[unit], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    found.append(path_around(includes, set(group)))

    for unit in sorted(includes):
        if unit not in index:
            visit(unit)
    return found


def path_around(includes, group):
    """A circle through the first file of `group`, by the shortest way back to it."""
    first = min(group)
    previous = {first: None}
    queue = [first]
    while queue:
        unit = queue.pop(0)
        for target in sorted(includes.get(unit, ())):
            if target == first:
                way = [unit]
                while previous[way[-1]] is not None:
                    way.append(previous[way[-1]])
                return list(reversed(way)) + [first]
            if target in group and target not in previous:
                previous[target] = unit
                queue.append(target)
    return [first, first]


def installed_qt_core():
    """Qt Core's header folder as installed, or None."""
    places = []
    qmake = shutil.which("qmake6")
    if qmake:
        headers = subprocess.run([qmake, "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                                 text=True).stdout.strip()
        if headers:
            places.append(pathlib.Path(headers) / "QtCore")
    places += sorted(pathlib.Path("/usr/include").glob("*/qt6/QtCore"))
    places.append(pathlib.Path("/usr/include/qt6/QtCore"))
    return next((place for place in places if (place / "QString").is_file()), None)


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print("usage: include_layers.py SRC_DIR [QTCORE_DIR]")
        return 2
    src = pathlib.Path(sys.argv[1])
    qt_core = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else installed_qt_core()
    if qt_core is None:
        print("Qt Core's headers are nowhere Qt installs them: name their folder as QTCORE_DIR")
        return 1
    if not (qt_core / "QString").is_file():
        print(f"{qt_core} is no folder of Qt Core's headers")
        return 1
    faults = []
    seen = 0
    folders = {path.name for path in src.iterdir() if path.is_dir()}
    # A file of a folder, by its path without the ending, to those of its folder it includes.
    within = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in ALLOWED:
            faults.append(f"{path}: folder {layer} is no known layer")
            continue
        text = path.read_text(encoding="utf-8")
        faults += qt_faults(path, layer, text, qt_core)
        if layer in SELF_CONTAINED and SYSTEM_INCLUDE.search(text):
            faults.append(f"{path}: {layer} includes nothing, not even <...>")
        for form, target in INCLUDE.findall(text):
            if layer in SELF_CONTAINED and form == '"':
                faults.append(f"{path}: {layer} includes nothing, and it includes \"{target}\"")
            folder = target.split("/")[0] if "/" in target else None
            if form == "<" and folder not in folders:
                continue
            seen += 1
            named = f'"{target}"' if form == '"' else f"<{target}>"
            if folder is None:
                faults.append(f"{path}: include {named} does not name its folder")
            elif folder != layer and folder not in ALLOWED[layer]:
                faults.append(f"{path}: {layer} may not include {named}")
            unit = path.relative_to(src).with_suffix("").as_posix()
            within.setdefault(unit, set())
            target_unit = str(pathlib.PurePosixPath(target).with_suffix(""))
            if folder == layer and target_unit != unit:
                within[unit].add(target_unit)
    for circle in circles(within):
        faults.append(f"{src}: include circle " + " -> ".join(circle))
    for fault in faults:
        print(fault)
    print(f"{seen} includes checked, {len(faults)} faults")
    return 1 if faults or seen == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
