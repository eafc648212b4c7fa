/*
 * Vibrate and VibrateDefault both go through Record, which numbers a request, stamps it, stores it
 * in one static State, logs it and hands it to the device if one is installed. Since, LastSequence
 * and LastRequestTime read that same State, so a caller can remember a number and later ask for
 * what came after it.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <deque>
#include <string>

namespace engine {

namespace {

constexpr size_t kKept = 256;

struct State {
    std::deque<VibrationRequest> kept;
    uint64_t sequence = 0;
    std::optional<double> lastTime;
    Vibration::Device device;
};

State& state() {
    static State s;
    return s;
}

void Record(int milliseconds, bool isDefault) {
    State& s = state();
    VibrationRequest r;
    r.sequence = ++s.sequence;
    r.milliseconds = milliseconds;
    r.isDefault = isDefault;
    r.time = World::HasCurrent() ? World::Current().unscaledTime() : 0.0;
    s.lastTime = r.time;
    s.kept.push_back(r);
    // Once 256 requests are kept, number 257 pushes out number 1.
    if (s.kept.size() > kKept) s.kept.pop_front();
    Debug::Log(isDefault ? std::string("vibrate default") : "vibrate " + std::to_string(milliseconds) + " ms");
    if (s.device) s.device(r);
}

}  // namespace

void Vibration::Vibrate(int milliseconds) {
    BV_ASSERT(milliseconds >= 0, "a vibration cannot last a negative time");
    // Zero stands in for a negative length if execution gets past the assertion.
    Record(milliseconds < 0 ? 0 : milliseconds, false);
}

void Vibration::VibrateDefault() { Record(0, true); }

std::vector<VibrationRequest> Vibration::Since(uint64_t sequence) {
    std::vector<VibrationRequest> out;
    for (const VibrationRequest& r : state().kept) {
        if (r.sequence > sequence) out.push_back(r);
    }
    return out;
}

uint64_t Vibration::LastSequence() { return state().sequence; }

std::optional<double> Vibration::LastRequestTime() { return state().lastTime; }

void Vibration::SetDevice(Device device) { state().device = std::move(device); }

// The counter stays: after 7 requests and a Reset the next one is number 8, so Since(7) finds it.
void Vibration::Reset() {
    State& s = state();
    s.kept.clear();
    s.lastTime.reset();
    s.device = nullptr;
}

}  // namespace engine
