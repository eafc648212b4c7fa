// Wall-clock time for the services that deal in real dates (notification due times, analytics
// event stamps, the local hour). Tests install a fixed or stepping clock; nothing else in the
// engine reads the wall clock, so game time stays virtual.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    WallClock() = delete;

    // Seconds since 1970-01-01 UTC.
    static int64_t NowSeconds();

    using Source = std::function<int64_t()>;
    static void Set(Source source);  // empty: back to the system clock
    static void Reset() { Set(nullptr); }
};

}  // namespace engine
