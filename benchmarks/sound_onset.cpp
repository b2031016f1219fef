// When a tick is heard against when its figure is seen. Watches one rectangle of a window
// on the X server (the countdown figure) through DAMAGE, and records the monitor of a
// PulseAudio sink through parecord at the same time, both on the monotonic clock. Each
// change of the figure is paired with the first sound that starts after it.
//   bench_sound_onset WINDOW X Y WIDTH HEIGHT SECONDS MONITOR
// Prints "ready" once the recorder has run for its run-up; the caller then starts the
// countdown. After SECONDS it prints one line per figure change:
//   <n> <offset of the sound's onset from the figure, ms, or "none">
#include "damage_connection.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr double kRunUpSeconds = 2.5;
// Repaints of the figure closer together than this are one change.
constexpr double kSameChangeMs = 20.0;
// A sound is a rise above kLoud after at least kQuietMs below kQuiet.
constexpr int kLoud = 1500;
constexpr int kQuiet = 300;
constexpr double kQuietMs = 100.0;
// How far before and after its figure a sound is still taken as that figure's.
constexpr double kEarliestMs = -300.0;
constexpr double kLatestMs = 600.0;

double ms(Clock::time_point t, Clock::time_point origin)
{
    return std::chrono::duration<double, std::milli>(t - origin).count();
}

struct Read {
    std::int64_t endSample; // samples on file after this read
    double atMs;            // when it arrived
};

pid_t startRecorder(const char* monitor, int* out)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string device = std::string("--device=") + monitor;
        ::execlp("parecord", "parecord", "--raw", "--latency-msec=10", device.c_str(),
                 "--rate=44100", "--channels=1", "--format=s16le", static_cast<char*>(nullptr));
        std::perror("parecord");
        ::_exit(127);
    }
    ::close(fds[1]);
    *out = fds[0];
    return child;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s WINDOW X Y WIDTH HEIGHT SECONDS MONITOR\n", argv[0]);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const int rx = std::atoi(argv[2]), ry = std::atoi(argv[3]);
    const int rw = std::atoi(argv[4]), rh = std::atoi(argv[5]);
    const double seconds = std::atof(argv[6]);

    std::uint8_t damageEvent = 0;
    xcb_connection_t* connection = connectWithDamage(nullptr, &damageEvent);
    if (!connection)
        return 2;
    xcb_damage_create(connection, xcb_generate_id(connection), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection);

    int audio = -1;
    const pid_t recorder = startRecorder(argv[7], &audio);
    if (recorder < 0) {
        std::perror("pipe");
        return 2;
    }

    const Clock::time_point origin = Clock::now();
    std::vector<std::int16_t> samples;
    std::vector<Read> reads;
    std::vector<double> changes;
    std::vector<char> pending; // an odd byte left over from a read
    double readyAt = -1;
    bool audioOpen = true;
    for (;;) {
        const double now = ms(Clock::now(), origin);
        if (readyAt < 0 && double(samples.size()) >= kRunUpSeconds * kRate) {
            readyAt = now;
            std::printf("ready\n");
            std::fflush(stdout);
        }
        if (readyAt >= 0 && now - readyAt > seconds * 1000.0)
            break;
        if (now > (seconds + 30) * 1000.0) {
            std::fprintf(stderr, "the recorder gave no sound\n");
            break;
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                         {audio, short(audioOpen ? POLLIN : 0), 0}};
        ::poll(fds, 2, 50);
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[8192];
            const ssize_t got = ::read(audio, buffer, sizeof buffer);
            const double at = ms(Clock::now(), origin);
            if (got <= 0) {
                audioOpen = false;
            } else {
                pending.insert(pending.end(), buffer, buffer + got);
                const std::size_t whole = pending.size() / 2;
                const std::size_t first = samples.size();
                samples.resize(first + whole);
                std::memcpy(samples.data() + first, pending.data(), whole * 2);
                pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(whole * 2));
                reads.push_back({std::int64_t(samples.size()), at});
            }
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const double at = ms(Clock::now(), origin);
            if ((event->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                const xcb_rectangle_t& a = drawn->area;
                const bool overlaps =
                    a.x < rx + rw && rx < a.x + a.width && a.y < ry + rh && ry < a.y + a.height;
                if (overlaps && readyAt >= 0 &&
                    (changes.empty() || at - changes.back() > kSameChangeMs))
                    changes.push_back(at);
            }
            std::free(event);
        }
    }
    ::kill(recorder, SIGINT);
    ::close(audio);
    int status = 0;
    ::waitpid(recorder, &status, 0);

    if (reads.empty()) {
        std::fprintf(stderr, "nothing was recorded\n");
        return 1;
    }
    // The time of sample 0: each read says its last sample was there by the time it came,
    // so the earliest such bound over all reads is the closest.
    double zero = std::numeric_limits<double>::max();
    for (const Read& r : reads)
        zero = std::min(zero, r.atMs - 1000.0 * double(r.endSample) / kRate);

    // A sound starts where the last long enough quiet stretch before its first loud sample
    // ends, so that a slow attack is timed from its beginning.
    std::vector<double> onsets;
    const auto quietSamples = std::int64_t(kQuietMs * kRate / 1000.0);
    std::int64_t quietRun = 0;
    std::int64_t riseStart = -1; // first sample after a long quiet stretch; -1 while sounding
    for (std::size_t s = 0; s < samples.size(); ++s) {
        const int level = std::abs(int(samples[s]));
        if (level < kQuiet) {
            if (++quietRun >= quietSamples)
                riseStart = std::int64_t(s) + 1;
            continue;
        }
        quietRun = 0;
        if (level > kLoud && riseStart >= 0) {
            onsets.push_back(zero + 1000.0 * double(riseStart) / kRate);
            riseStart = -1;
        }
    }

    if (const char* dump = std::getenv("ONSET_DEBUG")) {
        if (FILE* f = std::fopen(dump, "wb")) {
            std::fwrite(samples.data(), 2, samples.size(), f);
            std::fclose(f);
        }
        for (double c : changes)
            std::fprintf(stderr, "change %.1f\n", c - readyAt);
        for (double o : onsets)
            std::fprintf(stderr, "onset %.1f\n", o - readyAt);
    }
    int n = 0;
    for (double change : changes) {
        double best = std::numeric_limits<double>::max();
        for (double onset : onsets) {
            const double offset = onset - change;
            if (offset >= kEarliestMs && offset <= kLatestMs && std::abs(offset) < std::abs(best))
                best = offset;
        }
        if (best == std::numeric_limits<double>::max())
            std::printf("%d none\n", ++n);
        else
            std::printf("%d %.1f\n", ++n, best);
    }
    return 0;
}
