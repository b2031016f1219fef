#!/usr/bin/env python3
"""Checks that every include in src/ points down the layers, never up or sideways.

Each folder of src/ is a layer and may include headers of its own folder and of the layers it
builds on; a header of any other folder of src/ is a fault. Usage: include_layers.py SRC_DIR
"""
import pathlib
import re
import sys

# What each layer may use, besides itself.
ALLOWED = {
    "questions": set(),
    "sound": set(),
    "board": {"questions", "sound"},
    "session": {"board", "questions", "sound"},
    "keys": {"board", "questions", "sound"},
    "console": {"board", "questions", "sound"},
    "app": {"session", "console", "board", "keys", "questions", "sound"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def main() -> int:
    src = pathlib.Path(sys.argv[1])
    faults = []
    seen = 0
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in ALLOWED:
            faults.append(f"{path}: folder {layer} is no known layer")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            seen += 1
            folder = target.split("/")[0] if "/" in target else None
            if folder is None:
                faults.append(f"{path}: include \"{target}\" does not name its folder")
            elif folder != layer and folder not in ALLOWED[layer]:
                faults.append(f"{path}: {layer} may not include \"{target}\"")
    for fault in faults:
        print(fault)
    print(f"{seen} includes checked, {len(faults)} faults")
    return 1 if faults or seen == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
