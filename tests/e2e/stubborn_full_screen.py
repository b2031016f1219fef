"""A window manager's stubbornness, played by a client beside it: the window named in argv[1]
is put full screen on the laptop (moved to it, then asked full screen there) whenever it is
shown anywhere else or in any other state; a minimised window is left alone. Runs until
killed."""

import sys

from Xlib import X, Xatom, display, protocol

LAPTOP = (0, 0, 1280, 800)

dpy = display.Display()
root = dpy.screen().root
NET_WM_STATE = dpy.intern_atom("_NET_WM_STATE")
FULLSCREEN = dpy.intern_atom("_NET_WM_STATE_FULLSCREEN")
HIDDEN = dpy.intern_atom("_NET_WM_STATE_HIDDEN")
NET_WM_NAME = dpy.intern_atom("_NET_WM_NAME")
UTF8 = dpy.intern_atom("UTF8_STRING")
title = sys.argv[1].encode()


def named(window):
    try:
        prop = window.get_full_property(NET_WM_NAME, UTF8)
    except Exception:
        return False
    return prop is not None and bytes(prop.value) == title


def clients():
    prop = root.get_full_property(dpy.intern_atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
    return [dpy.create_resource_object("window", w) for w in (prop.value if prop else [])]


def state_message(window, action):
    event = protocol.event.ClientMessage(
        window=window, client_type=NET_WM_STATE, data=(32, [action, FULLSCREEN, 0, 1, 0]))
    root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)


def insist(window):
    try:
        prop = window.get_full_property(NET_WM_STATE, Xatom.ATOM)
        states = list(prop.value) if prop else []
        where = window.translate_coords(root, 0, 0)
        geometry = window.get_geometry()
    except Exception:
        return
    if HIDDEN in states:
        return
    here = (-where.x, -where.y, geometry.width, geometry.height)
    if FULLSCREEN in states and here == LAPTOP:
        return
    if FULLSCREEN in states:
        state_message(window, 0)
    window.configure(x=100, y=100)
    state_message(window, 1)
    dpy.flush()


root.change_attributes(event_mask=X.SubstructureNotifyMask | X.PropertyChangeMask)
watched = set()
while True:
    for window in clients():
        if window.id not in watched and named(window):
            watched.add(window.id)
            window.change_attributes(event_mask=X.PropertyChangeMask | X.StructureNotifyMask)
        if window.id in watched:
            insist(window)
    dpy.flush()
    dpy.next_event()
