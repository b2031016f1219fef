// Starts a program and reports how long it took until its first top-level window was
// mapped on the X server named by DISPLAY, watched from outside through the server's own
// MapNotify event; the program is then ended with SIGTERM.
//   bench_map_watch PROGRAM [ARGS...]
// prints the milliseconds from fork() to MapNotify.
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
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int n = 0; n < screenNumber; ++n)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_change_window_attributes_checked(
                                          connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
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

    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Clock::time_point seen = Clock::now();
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const bool topLevel = mapped && map->event == root && !map->override_redirect;
            std::free(event);
            if (topLevel) {
                std::printf("%.3f\n",
                            std::chrono::duration<double, std::milli>(seen - start).count());
                endChild(child);
                xcb_disconnect(connection);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "lost the X server\n");
            endChild(child);
            return 2;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before it showed a window\n", argv[1]);
            return 1;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited > kTimeoutMs) {
            std::fprintf(stderr, "no window from %s in %d ms\n", argv[1], kTimeoutMs);
            endChild(child);
            return 1;
        }
        ::poll(&watched, 1, 100);
    }
}
