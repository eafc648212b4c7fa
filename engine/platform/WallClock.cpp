/*
 * Gives the time from an installed function if there is one, and otherwise from the system clock,
 * cut to whole seconds.
 */
#include "engine/platform/WallClock.h"

#include <chrono>

namespace engine {

namespace {
WallClock::Source& source() {
    static WallClock::Source s;
    return s;
}
}  // namespace

int64_t WallClock::NowSeconds() {
    if (source()) return source()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::Set(Source s) { source() = std::move(s); }

}  // namespace engine
