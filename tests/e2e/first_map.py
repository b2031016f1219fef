"""Where a window was first mapped, read from what `xev -root -event substructure` wrote while
the program started: the top-level that holds the window (the window itself, or the frame a
reparenting window manager put it in), its rectangle as it was when the X server first mapped
it, "x y width height". A window manager that puts the window in a frame of frames (IceWM)
reparents it into a window that is not the desktop's child: the top-level that holds it now
is named too.
    first_map.py EVENTS_FILE WINDOW_ID [TOP_LEVEL_ID]
Prints nothing when the window was never mapped as the events have it."""

import re
import sys

# xev's reports: a line that names the event, then lines of its fields.
EVENT = re.compile(r"^(\w+) event, serial")
WINDOW = re.compile(r"\bwindow (0x[0-9a-f]+)")
PARENT = re.compile(r"\bparent (0x[0-9a-f]+)")
PLACE = re.compile(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)")


def reports(path):
    """Each report as (event name, its text)."""
    name, text = None, ""
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            started = EVENT.match(line)
            if started:
                if name:
                    yield name, text
                name, text = started.group(1), line
            elif name:
                text += line
    if name:
        yield name, text


def first_map(path, wanted, top):
    places = {}  # a top-level's rectangle as the last report left it
    holder = {}  # the top-level a window was put in
    for name, text in reports(path):
        # The window the report is about is the last one named before the fields: "event
        # <root>, window <it>" for most, "parent <root>, window <it>" for CreateNotify.
        windows = WINDOW.findall(text)
        if not windows:
            continue
        window = int(windows[-1], 16)
        place = PLACE.search(text)
        if name in ("CreateNotify", "ConfigureNotify") and place:
            places[window] = " ".join(place.groups())
        elif name == "ReparentNotify":
            parent = PARENT.search(text)
            if parent:
                holder[window] = int(parent.group(1), 16)
        elif name == "MapNotify" and window in (wanted, holder.get(wanted), top):
            return places.get(window, "")
    return ""


if __name__ == "__main__":
    ids = [int(each, 0) for each in sys.argv[2:4]]
    print(first_map(sys.argv[1], ids[0], ids[-1]))
