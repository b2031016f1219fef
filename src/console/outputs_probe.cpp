#include "console/outputs_probe.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/randr.h>

void askForOutputsAnew()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // A request to an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    // The reply is not needed: the server has looked once it answers, and what changed
    // comes to every client as RandR's notifications.
    const xcb_randr_get_screen_resources_cookie_t cookie =
        xcb_randr_get_screen_resources(connection, screen->root);
    xcb_discard_reply(connection, cookie.sequence);
    xcb_flush(connection);
}
