/*
 * Answers whether a window is full screen by reading the window manager's own _NET_WM_STATE
 * property on X11, which can differ from the state Qt was last asked for; elsewhere Qt's record of
 * the window's state decides.
 */
#include "console/wm_full_screen.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Waits for the server's reply, so each call costs a round trip. The zero passed to
// xcb_intern_atom has an unknown name created, so XCB_ATOM_NONE comes back only when the request
// fails.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The atoms of the window's _NET_WM_STATE that name full screen.
bool stateHoldsFullScreen(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const xcb_atom_t full = atomNamed(connection, "_NET_WM_STATE_FULLSCREEN");
    if (state == XCB_ATOM_NONE || full == XCB_ATOM_NONE)
        return false;
    // The length counts 32-bit units, so up to 64 atoms are read.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool holds = false;
    // A window without the property gives format 0 and counts as not full screen.
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes make 3 atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !holds; ++i)
            holds = atoms[i] == full;
    }
    std::free(reply);
    return holds;
}

} // namespace

bool wmHasFullScreen(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible())
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return (handle->windowStates() & Qt::WindowFullScreen) != 0;
    return stateHoldsFullScreen(connection, xcb_window_t(handle->winId()));
}
