// The handheld vibration. On the desktop nothing shakes: each request is logged, kept in a
// short numbered list (the scripted driver's dump reads it with Since) and stamped with the
// time, so a debug overlay can flash when one arrives. A phone binding installs a device.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

struct VibrationRequest {
    uint64_t sequence = 0;  // 1, 2, 3, ... in request order, for the whole run
    int milliseconds = 0;   // the duration asked for; 0 for the device's default vibration
    bool isDefault = false;
    double time = 0.0;      // the current world's unscaled time when asked (0 without a world)
};

class Vibration {
public:
    Vibration() = delete;

    static void Vibrate(int milliseconds);
    // The platform's own default buzz (a phone picks its length).
    static void VibrateDefault();

    // Every request numbered above `sequence` that is still kept (the last 256).
    static std::vector<VibrationRequest> Since(uint64_t sequence);
    static uint64_t LastSequence();
    // When the last request came, on the world's unscaled clock; nothing before the first.
    static std::optional<double> LastRequestTime();

    // The phone binding: receives every request after it is recorded.
    using Device = std::function<void(const VibrationRequest&)>;
    static void SetDevice(Device device);

    // Forgets the requests (the numbering carries on) and the device. For tests.
    static void Reset();
};

}  // namespace engine
