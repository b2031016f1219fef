/*
 * Lets the sound layer call libpulse by its ordinary pa_* names while the library itself is loaded
 * at run time. One table of functions is expanded three times: into typed pointers, into the
 * lookups that fill them, and into definitions of the same names that call through the pointers.
 * The first use of library() does the loading, and its outcome holds for the rest of the run. The
 * forwarding functions do not check that outcome, so pulseLibraryOpened() has to return true
 * before one of them is called.
 */
#include "sound/pulse_library.h"

#include <pulse/pulseaudio.h>

#include <dlfcn.h>

// Each function of libpulse's the sound layer calls, once: what it returns, its name, its
// parameters and the arguments that pass them on.
// clang-format off
#define TRIVIADA_PULSE_FUNCTIONS(X) \
    X(pa_channel_map*, pa_channel_map_init_extend, (pa_channel_map* m, unsigned channels, pa_channel_map_def_t def), (m, channels, def)) \
    X(int, pa_context_connect, (pa_context* c, const char* server, pa_context_flags_t flags, const pa_spawn_api* api), (c, server, flags, api)) \
    X(void, pa_context_disconnect, (pa_context* c), (c)) \
    X(int, pa_context_errno, (const pa_context* c), (c)) \
    X(pa_context_state_t, pa_context_get_state, (const pa_context* c), (c)) \
    X(pa_context*, pa_context_new_with_proplist, (pa_mainloop_api* mainloop, const char* name, const pa_proplist* proplist), (mainloop, name, proplist)) \
    X(void, pa_context_set_state_callback, (pa_context* c, pa_context_notify_cb_t cb, void* userdata), (c, cb, userdata)) \
    X(pa_operation*, pa_context_stat, (pa_context* c, pa_stat_info_cb_t cb, void* userdata), (c, cb, userdata)) \
    X(void, pa_context_unref, (pa_context* c), (c)) \
    X(int, pa_mainloop_dispatch, (pa_mainloop* m), (m)) \
    X(void, pa_mainloop_free, (pa_mainloop* m), (m)) \
    X(pa_mainloop_api*, pa_mainloop_get_api, (pa_mainloop* m), (m)) \
    X(pa_mainloop*, pa_mainloop_new, (void), ()) \
    X(int, pa_mainloop_poll, (pa_mainloop* m), (m)) \
    X(int, pa_mainloop_prepare, (pa_mainloop* m, int timeout), (m, timeout)) \
    X(void, pa_mainloop_wakeup, (pa_mainloop* m), (m)) \
    X(void, pa_operation_cancel, (pa_operation* o), (o)) \
    X(void, pa_operation_unref, (pa_operation* o), (o)) \
    X(void, pa_proplist_free, (pa_proplist* p), (p)) \
    X(pa_proplist*, pa_proplist_new, (void), ()) \
    X(int, pa_proplist_sets, (pa_proplist* p, const char* key, const char* value), (p, key, value)) \
    X(int, pa_sample_spec_valid, (const pa_sample_spec* format), (format)) \
    X(int, pa_stream_connect_playback, (pa_stream* s, const char* dev, const pa_buffer_attr* attr, pa_stream_flags_t flags, const pa_cvolume* volume, pa_stream* sync_stream), (s, dev, attr, flags, volume, sync_stream)) \
    X(pa_operation*, pa_stream_cork, (pa_stream* s, int b, pa_stream_success_cb_t cb, void* userdata), (s, b, cb, userdata)) \
    X(int, pa_stream_disconnect, (pa_stream* s), (s)) \
    X(pa_operation*, pa_stream_drain, (pa_stream* s, pa_stream_success_cb_t cb, void* userdata), (s, cb, userdata)) \
    X(pa_context*, pa_stream_get_context, (const pa_stream* p), (p)) \
    X(const pa_sample_spec*, pa_stream_get_sample_spec, (pa_stream* s), (s)) \
    X(pa_stream_state_t, pa_stream_get_state, (const pa_stream* p), (p)) \
    X(pa_stream*, pa_stream_new_with_proplist, (pa_context* c, const char* name, const pa_sample_spec* ss, const pa_channel_map* map, pa_proplist* p), (c, name, ss, map, p)) \
    X(void, pa_stream_set_state_callback, (pa_stream* s, pa_stream_notify_cb_t cb, void* userdata), (s, cb, userdata)) \
    X(void, pa_stream_set_write_callback, (pa_stream* p, pa_stream_request_cb_t cb, void* userdata), (p, cb, userdata)) \
    X(void, pa_stream_unref, (pa_stream* s), (s)) \
    X(size_t, pa_stream_writable_size, (const pa_stream* p), (p)) \
    X(int, pa_stream_write, (pa_stream* p, const void* data, size_t nbytes, pa_free_cb_t free_cb, int64_t offset, pa_seek_mode_t seek), (p, data, nbytes, free_cb, offset, seek)) \
    X(size_t, pa_usec_to_bytes, (pa_usec_t t, const pa_sample_spec* format), (t, format))
// clang-format on

namespace {

// The library's functions, found once, on the first call from any thread.
struct PulseLibrary {
// The type comes from libpulse's own declaration, so a pointer cannot drift from the header. The
// leading :: is needed because the member has the same name as the global function and would hide
// it.
#define TRIVIADA_POINTER(result, name, parameters, arguments) decltype(&::name) name = nullptr;
    TRIVIADA_PULSE_FUNCTIONS(TRIVIADA_POINTER)
#undef TRIVIADA_POINTER
    bool opened = false;

    // RTLD_NOW resolves the library's symbols during dlopen, so a broken installation shows up
    // here as a null handle and not in the middle of a later call. RTLD_LOCAL keeps those symbols
    // out of the lookups of libraries loaded afterwards.
    PulseLibrary()
    {
        // Kept open for the program's life: its threads and callbacks may run until the end.
        void* handle = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        // Leaves the pointers null and `opened` false. Going on would be wrong: glibc takes a null
        // handle in dlsym as RTLD_DEFAULT and searches the program's global scope.
        if (!handle)
            return;
        // Starts true because each lookup below can only lower it: one missing function makes it
        // false, and later finds cannot raise it again.
        opened = true;
// #name makes the string to look up from the same token that names the member, so the two cannot
// differ.
#define TRIVIADA_FIND(result, name, parameters, arguments)                                         \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                            \
    opened = opened && name != nullptr;
        TRIVIADA_PULSE_FUNCTIONS(TRIVIADA_FIND)
#undef TRIVIADA_FIND
    }
};

const PulseLibrary& library()
{
    // A function's static is initialised once even when threads race to it: the others wait until
    // the constructor is done.
    static const PulseLibrary opened;
    return opened;
}

} // namespace

bool pulseLibraryOpened() { return library().opened; }

// The program's own pa_* functions, kept out of its dynamic symbols so that the library's
// calls among its own functions stay its own.
#define TRIVIADA_FORWARD(result, name, parameters, arguments)                                      \
    extern "C" __attribute__((visibility("hidden"))) result name parameters                        \
    {                                                                                              \
        return library().name arguments;                                                           \
    }
// The row for pa_mainloop_poll, for example, becomes a function whose body is `return
// library().pa_mainloop_poll(m);`. The void rows use the same body, since C++ allows returning a
// void expression.
TRIVIADA_PULSE_FUNCTIONS(TRIVIADA_FORWARD)
#undef TRIVIADA_FORWARD
