#!/usr/bin/env python3
"""Checks that README's table of the host's keys names the keys the program knows, no more
and no fewer: the program's own table, as --help prints it. Usage: readme_keys.py PROGRAM README
"""
import re
import subprocess
import sys

# The same key as --help (in Russian) and README (in English) spell it.
SAME_KEY = {"Пробел": "Space"}


def program_keys(program):
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    block = help_text.split("Клавиши:\n", 1)[1].split("\n\n", 1)[0]
    keys = set()
    for line in block.splitlines():
        for key in line[2:22].strip().split(", "):
            if key == "1 … 7":
                keys |= {"1", "7"}
            else:
                keys.add(SAME_KEY.get(key, key))
    return keys


def readme_keys(readme):
    text = open(readme, encoding="utf-8").read()
    table = text.split("| Key | Does |\n", 1)[1].split("\n\n", 1)[0]
    keys = set()
    for row in table.splitlines()[1:]:
        keys |= set(re.findall(r"`([^`]+)`", row))
    return keys


def main() -> int:
    known, listed = program_keys(sys.argv[1]), readme_keys(sys.argv[2])
    faults = [f"README lists {key}, which the program does not know" for key in sorted(listed - known)]
    faults += [f"README does not list {key}" for key in sorted(known - listed)]
    for fault in faults:
        print(fault)
    print(f"{len(known)} keys of the program, {len(listed)} in README, {len(faults)} faults")
    return 1 if faults or not known else 0


if __name__ == "__main__":
    sys.exit(main())
