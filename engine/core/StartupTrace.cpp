/*
 * Prints monotonic milliseconds to stderr; the environment is read once, at the first Mark, so
 * setting the variable later has no effect.
 */
#include "engine/core/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine::StartupTrace {

void Mark(const char* what) {
    static const bool on = std::getenv("BRIMVALE_STARTUP_TRACE") != nullptr;
    if (!on) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "startup-trace %.3f %s\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6, what);
}

}  // namespace engine::StartupTrace
