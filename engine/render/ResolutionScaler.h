// Picks the share of the window's resolution the 3D scene is drawn at, from how long frames
// take: when they run late (the median of the last frames over the budget) the scene is drawn
// smaller, a step at a time; when there is room again (the frame would fit with a step's more
// pixels) it grows back, up to full resolution.
// Under vsync a frame never reports less than the refresh interval, so after a while at a
// steady, lowered scale a step up is tried; if frames then run late again it steps back and
// waits twice as long before the next try. The UI is always drawn at full resolution.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

class ResolutionScaler {
public:
    struct Settings {
        double budgetMilliseconds = 16.7;  // a frame at 60 a second
        float minScale = 0.5f;
        float step = 0.1f;
        int settleFrames = 20;    // frames between two changes, and the window of the median
        int retryFrames = 180;    // a steady, lowered scale tries a step up after this long
    };

    ResolutionScaler() = default;
    explicit ResolutionScaler(Settings s) : settings(s) {}

    Settings settings;

    // Takes the time of the frame just finished; returns the scale of the next one (0..1].
    float Update(double frameMilliseconds);
    float scale() const { return scale_; }
    void Reset();

private:
    double Median() const;
    void Change(float to);

    float scale_ = 1.0f;
    static constexpr size_t kWindow = 32;
    std::array<double, kWindow> recent_{};
    size_t count_ = 0;       // frames recorded since the last change (at most kWindow kept)
    int steadyFrames_ = 0;   // frames neither late nor fast at a lowered scale
    int retryWait_ = 0;      // frames a steady scale waits before trying a step up
    float triedFrom_ = 0.0f; // the scale a step up was tried from, while it is on trial
};

}  // namespace engine
