// Starts a program and reports, as seen from the X server named by DISPLAY, how long it took
// until its first top-level window was mapped (MapNotify) and until the program first drew
// into it (DamageNotify). The server clears a window as it maps it, which it reports as
// damage too, within a fraction of a millisecond of the MapNotify; damage that close to the
// map is taken as that clearing, and the first later damage as the program's own drawing.
// The program is then ended with SIGTERM.
//   bench_map_watch PROGRAM [ARGS...]
// prints "<ms to mapped> <ms to first drawing>", both counted from fork().
#include "damage_connection.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 30000;
// No program gets the Expose, paints and sends its picture this soon after the map.
constexpr double kServerClearMs = 2.0;

double msSince(Clock::time_point start, Clock::time_point at)
{
    return std::chrono::duration<double, std::milli>(at - start).count();
}

void endChild(pid_t child)
{
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    std::uint8_t damageEvent = 0;
    xcb_connection_t* connection = connectWithDamage(&screenNumber, &damageEvent);
    if (!connection)
        return 2;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int n = 0; n < screenNumber; ++n)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "cannot watch the root window\n");
        std::free(error);
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        ::close(xcb_get_file_descriptor(connection));
        ::execvp(argv[1], argv + 1);
        std::perror("exec");
        ::_exit(127);
    }

    double mappedMs = -1;
    xcb_window_t window = XCB_WINDOW_NONE;
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Clock::time_point seen = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == root && !map->override_redirect) {
                    mappedMs = msSince(start, seen);
                    window = map->window;
                    xcb_damage_create(connection, xcb_generate_id(connection), window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    xcb_flush(connection);
                }
            } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (drawn->drawable == window && msSince(start, seen) - mappedMs > kServerClearMs) {
                    std::printf("%.3f %.3f\n", mappedMs, msSince(start, seen));
                    std::free(event);
                    endChild(child);
                    xcb_disconnect(connection);
                    return 0;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "lost the X server\n");
            endChild(child);
            return 2;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before it drew a window\n", argv[1]);
            return 1;
        }
        if (msSince(start, Clock::now()) > kTimeoutMs) {
            std::fprintf(stderr, "no window drawn by %s in %d ms\n", argv[1], kTimeoutMs);
            endChild(child);
            return 1;
        }
        ::poll(&watched, 1, 100);
    }
}
