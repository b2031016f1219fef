#pragma once

#include <pulse/mainloop-api.h>

#include <functional>
#include <string>

// Watches the place where the sound server's socket appears (inotify), on the player's
// libpulse loop, so that a player without a server waits for it without waking: a server
// that starts makes its socket, and the player is told at once. The place is the socket of
// PULSE_SERVER where that names a local one, else the user's own:
// $PULSE_RUNTIME_PATH/native or $XDG_RUNTIME_DIR/pulse/native. Its folder is watched, and
// the folder above it in case the socket's folder is not there yet.
//
// Where there is no such place (a server over the network, no runtime folder) nothing is
// watched, and the player has to look now and then instead.
class ServerWatch {
  public:
    ServerWatch(pa_mainloop_api* api, std::function<void()> appeared);
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    bool watching() const { return fd_ >= 0 && (folderWatch_ >= 0 || parentWatch_ >= 0); }
    // The socket the server is looked for at, or the empty text.
    static std::string socketPath();

  private:
    static void onEvents(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self);
    void readEvents();
    void watchFolder();

    pa_mainloop_api* api_;
    std::function<void()> appeared_;
    std::string folder_, folderName_, socketName_;
    int fd_ = -1;
    int parentWatch_ = -1;
    int folderWatch_ = -1;
    pa_io_event* event_ = nullptr;
};
