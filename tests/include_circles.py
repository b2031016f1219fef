#!/usr/bin/env python3
"""The include check on small trees of its own: a circle inside a folder fails it, however
long and whether a header or a source closes it; the same files without the circle pass, and
so does a folder that includes another layer's file of the same name.
Usage: include_circles.py QTCORE_DIR"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("include_layers.py")

# Each case: the files and what each includes, and the circle the check must name (None: it
# must pass).
CASES = {
    "three headers round": (
        {"board/a.h": ["board/b.h"], "board/b.h": ["board/c.h"], "board/c.h": ["board/a.h"]},
        "board/a -> board/b -> board/c -> board/a"),
    "a source closes it": (
        {"editor/model.h": [], "editor/model.cpp": ["editor/commands.h"],
         "editor/commands.h": [], "editor/commands.cpp": ["editor/model.h"]},
        "editor/commands -> editor/model -> editor/commands"),
    "a line, no circle": (
        {"board/a.h": ["board/b.h"], "board/b.h": ["board/c.h"], "board/c.cpp": ["board/c.h"],
         "board/c.h": []},
        None),
    "the same name in a layer below": (
        {"editor/fit.h": ["check/fit.h"], "check/fit.h": [], "check/fit.cpp": ["check/fit.h"]},
        None),
}


def run(files, qt_core):
    with tempfile.TemporaryDirectory() as top:
        src = pathlib.Path(top) / "src"
        for name, includes in files.items():
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{target}"\n' for target in includes) + "\n",
                            encoding="utf-8")
        # The check wants at least one include to look at.
        (src / "board" / "seen.cpp").parent.mkdir(parents=True, exist_ok=True)
        (src / "board" / "seen.cpp").write_text('#include "names/control_names.h"\n')
        (src / "names").mkdir(exist_ok=True)
        return subprocess.run([sys.executable, str(CHECK), str(src), qt_core],
                              capture_output=True, text=True)


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    failed = 0
    for name, (files, circle) in CASES.items():
        done = run(files, sys.argv[1])
        said = [line for line in done.stdout.splitlines() if "include circle" in line]
        if circle is None:
            ok = done.returncode == 0 and not said
        else:
            ok = done.returncode == 1 and len(said) == 1 and said[0].endswith(circle)
        print(f"{'PASS' if ok else 'FAIL'}: {name}")
        if not ok:
            failed += 1
            print(done.stdout, end="")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
