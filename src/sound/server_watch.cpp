/*
 * Works out which path the server's socket will have, splits it into socket name, folder and
 * parent folder, and puts inotify watches on both folders. The descriptor hangs on the libpulse
 * loop, which calls onEvents when something happens; readEvents drains the queue, keeps the folder
 * watch in step with the folder coming and going, and calls the callback. Without a usable path or
 * descriptor the constructor returns early and watching() stays false.
 */
#include "sound/server_watch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr uint32_t kAppear = IN_CREATE | IN_MOVED_TO | IN_ATTRIB;

} // namespace

std::string ServerWatch::socketPath()
{
    const std::string server = environment("PULSE_SERVER");
    if (!server.empty()) {
        // One local server, as "unix:/path" or "/path"; a list or a network one is not
        // watched.
        const std::string path = server.rfind("unix:", 0) == 0 ? server.substr(5) : server;
        // An address refused here ends the search: the variables below are not tried, since
        // PULSE_SERVER has already named another place.
        if (path.empty() || path[0] != '/' || path.find_first_of(" \t") != std::string::npos)
            return {};
        return path;
    }
    const std::string runtime = environment("PULSE_RUNTIME_PATH");
    if (!runtime.empty() && runtime[0] == '/')
        return runtime + "/native";
    const std::string user = environment("XDG_RUNTIME_DIR");
    if (!user.empty() && user[0] == '/')
        return user + "/pulse/native";
    return {};
}

ServerWatch::ServerWatch(pa_mainloop_api* api, std::function<void()> appeared)
    : api_(api), appeared_(std::move(appeared))
{
    const std::string socket = socketPath();
    const std::size_t slash = socket.rfind('/');
    if (socket.empty() || slash == 0 || slash == std::string::npos)
        return;
    // For "/run/user/1000/pulse/native" the folder is "/run/user/1000/pulse", the socket name
    // "native", the folder name "pulse" and the parent "/run/user/1000".
    folder_ = socket.substr(0, slash);
    socketName_ = socket.substr(slash + 1);
    const std::size_t above = folder_.rfind('/');
    folderName_ = folder_.substr(above + 1);
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    const std::string parent = above == 0 ? "/" : folder_.substr(0, above);
    parentWatch_ = inotify_add_watch(fd_, parent.c_str(), IN_CREATE | IN_MOVED_TO);
    watchFolder();
    event_ = api_->io_new(api_, fd_, PA_IO_EVENT_INPUT, &ServerWatch::onEvents, this);
}

ServerWatch::~ServerWatch()
{
    // The loop must let go of the descriptor before it is closed.
    if (event_)
        api_->io_free(event_);
    if (fd_ >= 0)
        ::close(fd_);
}

void ServerWatch::watchFolder()
{
    // Fails and stays -1 while the folder is missing; readEvents tries again when the parent
    // reports it.
    if (folderWatch_ < 0)
        folderWatch_ = inotify_add_watch(fd_, folder_.c_str(), kAppear);
}

void ServerWatch::onEvents(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self)
{
    static_cast<ServerWatch*>(self)->readEvents();
}

void ServerWatch::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool appeared = false;
    for (;;) {
        // The descriptor is non-blocking, so an empty queue ends the loop instead of stalling the
        // player.
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const char* name = event->len ? event->name : "";
            if (event->wd == parentWatch_ && folderName_ == name) {
                watchFolder();
                appeared = true; // the socket may have come with its folder
            } else if (event->wd == folderWatch_ && socketName_ == name) {
                appeared = true;
            } else if (event->wd == folderWatch_ && (event->mask & IN_IGNORED)) {
                folderWatch_ = -1; // the folder went; the one above tells when it is back
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // Called once per batch, however many events matched.
    if (appeared)
        appeared_();
}
