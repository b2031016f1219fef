#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A connection to the X server with the DAMAGE extension ready, which tells when a window's
// pixels change; nullptr, with a message, when there is none. `firstEvent` receives the
// number of the extension's first event.
inline xcb_connection_t* connectWithDamage(int* screenNumber, std::uint8_t* firstEvent)
{
    xcb_connection_t* connection = xcb_connect(nullptr, screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return nullptr;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return nullptr;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    *firstEvent = damage->first_event;
    return connection;
}
