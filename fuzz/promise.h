#pragma once

#include <cstdio>
#include <cstdlib>

// What a fuzz target checks of the code it feeds: a promise broken is a crash, with the
// promise named, so that the fuzzer keeps the input that broke it.
[[noreturn]] inline void broken(const char* promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

inline void check(bool kept, const char* promise)
{
    if (!kept)
        broken(promise);
}
