#!/usr/bin/python3
"""Asks a Wayland desktop on the session bus where a window is, to bring one to the front, for
a picture of the whole desktop, and to switch the projector: what the test cannot ask the
Wayland protocol, which tells a client nothing of other windows or of places.

Usage:
  desktop_bus.py kwin place|raise <title>       KWin: through its scripting and /KWin
  desktop_bus.py kwin shot <file.png>           KWin: org.kde.KWin.ScreenShot2
  desktop_bus.py kwin output-shot <output> <file.png>
                                                the output alone, at its own device pixels
  desktop_bus.py gnome place|raise <title>      GNOME Shell: org.gnome.Shell.Eval
  desktop_bus.py gnome shot <file.png>          GNOME Shell: org.gnome.Shell.Screenshot
  desktop_bus.py gnome projector on|off         GNOME Shell: org.gnome.Mutter.DisplayConfig
A place prints "x y width height state", state full, max or normal, or nothing when there is
no window of that title. KWin's scripts print into KWin's log, named by E2E_KWIN_LOG.
"""

import json
import os
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import Gio, GLib

BUS = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(name, path, interface, method, args=None, reply=None, fds=None, timeout=10000):
    if fds is None:
        result = BUS.call_sync(name, path, interface, method, args,
                               GLib.VariantType(reply) if reply else None,
                               Gio.DBusCallFlags.NONE, timeout, None)
        return result.unpack() if result else None
    result, _ = BUS.call_with_unix_fd_list_sync(name, path, interface, method, args,
                                                GLib.VariantType(reply) if reply else None,
                                                Gio.DBusCallFlags.NONE, timeout, fds, None)
    return result.unpack()


class PipeReader(threading.Thread):
    """Reads all that is written into a pipe, while the writer is still being asked."""

    def __init__(self, read_fd):
        super().__init__(daemon=True)
        self.read_fd = read_fd
        self.data = bytearray()
        self.start()

    def run(self):
        while True:
            chunk = os.read(self.read_fd, 1 << 20)
            if not chunk:
                break
            self.data += chunk
        os.close(self.read_fd)


def raw_to_png(reader, width, height, stride, magick_format, path):
    """Saves the picture the desktop wrote into the pipe as PNG."""
    reader.join(10)
    data = reader.data
    row = width * 4
    rows = b"".join(bytes(data[y * stride:y * stride + row]) for y in range(height))
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8",
                    "%s:-" % magick_format, "-alpha", "off", "png:" + path],
                   input=rows, check=True)


# ---------------------------------------------------------------- KWin

KWIN = "org.kde.KWin"


def kwin_script(body):
    """Runs a KWin script and returns the lines it printed, read back from KWin's log."""
    log = os.environ["E2E_KWIN_LOG"]
    marker = "E2E-%d-%d" % (os.getpid(), time.monotonic_ns())
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write("var marker = %s;\n%s\nprint(marker + ' end');\n"
                     % (json.dumps(marker), body))
    try:
        call(KWIN, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
             GLib.Variant("(ss)", (script.name, marker)), "(i)")
        call(KWIN, "/Scripting", "org.kde.kwin.Scripting", "start")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with open(log, encoding="utf-8", errors="replace") as text:
                lines = [line.split(marker + " ", 1)[1].rstrip("\n")
                         for line in text if marker + " " in line]
            if "end" in lines:
                return lines[:-1]
            time.sleep(0.02)
        sys.exit("FAIL: the KWin script printed nothing into %s" % log)
    finally:
        call(KWIN, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
             GLib.Variant("(s)", (marker,)), "(b)")
        os.unlink(script.name)


def kwin_window(title):
    """The KWin id of the window of that title, or None."""
    found = kwin_script("""
        var clients = workspace.clientList();
        for (var i = 0; i < clients.length; i++)
            if (clients[i].caption == %s)
                print(marker + ' ' + clients[i].internalId);
    """ % json.dumps(title))
    return found[0] if found else None


def kwin_place(title):
    window = kwin_window(title)
    if not window:
        return
    (info,) = call(KWIN, "/KWin", "org.kde.KWin", "getWindowInfo",
                   GLib.Variant("(s)", (window,)), "(a{sv})")
    state = "normal"
    if info.get("fullscreen"):
        state = "full"
    elif info.get("maximizeHorizontal") and info.get("maximizeVertical"):
        state = "max"
    print("%d %d %d %d %s" % (info["x"], info["y"], info["width"], info["height"], state))


def kwin_raise(title):
    kwin_script("""
        var clients = workspace.clientList();
        for (var i = 0; i < clients.length; i++)
            if (clients[i].caption == %s)
                workspace.activeClient = clients[i];
    """ % json.dumps(title))
    time.sleep(0.3)


def kwin_capture(path, method, arguments, signature):
    read_fd, write_fd = os.pipe()
    fds = Gio.UnixFDList.new()
    index = fds.append(write_fd)
    os.close(write_fd)
    reader = PipeReader(read_fd)
    (info,) = call(KWIN, "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                   method, GLib.Variant("(%sh)" % signature, arguments + (index,)),
                   "(a{sv})", fds)
    # QImage's 32-bit formats (ARGB32 and its kin, RGB32) lie in memory as B, G, R, A.
    raw_to_png(reader, info["width"], info["height"], info["stride"], "bgra", path)


def kwin_shot(path):
    kwin_capture(path, "CaptureWorkspace", ({},), "a{sv}")


def kwin_output_shot(output, path):
    native = {"native-resolution": GLib.Variant("b", True)}
    kwin_capture(path, "CaptureScreen", (output, native), "sa{sv}")


# ---------------------------------------------------------------- GNOME Shell

SHELL = "org.gnome.Shell"


def gnome_eval(code):
    """What the JavaScript code gives in GNOME Shell, as a string; Eval answers only in
    unsafe mode."""
    ok, result = call(SHELL, "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                      GLib.Variant("(s)", (code,)), "(bs)")
    if not ok:
        sys.exit("FAIL: GNOME Shell refused Eval (%r): is it in unsafe mode?" % result)
    return json.loads(result) if result else None


WINDOW = """global.get_window_actors().map(a => a.meta_window)
                .filter(w => w.get_title() == %s && w.get_window_type() == 0)[0]"""


def gnome_place(title):
    found = gnome_eval("""(() => {
        const w = %s;
        if (!w) return "";
        const r = w.get_frame_rect();
        const state = w.is_fullscreen() ? "full"
            : w.get_maximized() == 3 ? "max" : "normal";
        return [r.x, r.y, r.width, r.height, state].join(" ");
    })()""" % (WINDOW % json.dumps(title)))
    if found:
        print(found)


def gnome_raise(title):
    gnome_eval("""(() => {
        const w = %s;
        if (w) Main.activateWindow(w);
        return "";
    })()""" % (WINDOW % json.dumps(title)))
    time.sleep(0.3)


def gnome_shot(path):
    ok, written = call(SHELL, "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                       "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)")
    if not ok:
        sys.exit("FAIL: GNOME Shell took no picture")
    if written != path:
        os.replace(written, path)


DISPLAY_CONFIG = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                  "org.gnome.Mutter.DisplayConfig")


def gnome_projector(state):
    """The laptop (the monitor of E2E_LAPTOP's size, at the scale E2E_LAPTOP_SCALE, 1 unless
    set) primary at 0,0, and the projector (1920x1080) right of it or off: as the display
    settings apply it, through mutter's DisplayConfig. Without mutter's experimental
    scale-monitor-framebuffer a monitor takes its own pixels' room in the layout, whatever
    its scale."""
    laptop_size = tuple(int(n) for n in os.environ.get("E2E_LAPTOP", "1280x800").split("x"))
    scale = float(os.environ.get("E2E_LAPTOP_SCALE", "1"))
    serial, monitors, _, _ = call(*DISPLAY_CONFIG, "GetCurrentState", None,
                                  "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
    chosen = {}
    for (connector, _, _, _), modes, _ in monitors:
        for mode_id, width, height, _, _, _, _ in modes:
            if (width, height) in (laptop_size, (1920, 1080)):
                chosen[(width, height)] = (connector, mode_id)
    if len(chosen) != 2:
        sys.exit("FAIL: no %dx%d and 1920x1080 monitors: %r" % (laptop_size + (monitors,)))
    laptop, projector = chosen[laptop_size], chosen[(1920, 1080)]
    logical = [(0, 0, scale, 0, True, [(laptop[0], laptop[1], {})])]
    if state == "on":
        logical.append((laptop_size[0], 0, 1.0, 0, False, [(projector[0], projector[1], {})]))
    # Method 1: temporary, as a test's change should be; no confirmation asked.
    call(*DISPLAY_CONFIG, "ApplyMonitorsConfig",
         GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, logical, {})))


def main():
    desktop, command, *arguments = sys.argv[1:]
    handlers = {
        ("kwin", "place"): kwin_place,
        ("kwin", "raise"): kwin_raise,
        ("kwin", "shot"): kwin_shot,
        ("kwin", "output-shot"): kwin_output_shot,
        ("gnome", "place"): gnome_place,
        ("gnome", "raise"): gnome_raise,
        ("gnome", "shot"): gnome_shot,
        ("gnome", "projector"): gnome_projector,
    }
    handler = handlers.get((desktop, command))
    if handler is None:
        sys.exit("FAIL: no command %s %s" % (desktop, command))
    handler(*arguments)


if __name__ == "__main__":
    main()
