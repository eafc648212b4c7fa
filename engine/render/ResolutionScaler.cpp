#include "engine/render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ResolutionScaler::Reset() {
    scale_ = 1.0f;
    count_ = 0;
    steadyFrames_ = 0;
    retryWait_ = 0;
    triedFrom_ = 0.0f;
}

double ResolutionScaler::Median() const {
    const size_t n = std::min(count_, kWindow);
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + long(n / 2), sorted.begin() + long(n));
    return sorted[n / 2];
}

void ResolutionScaler::Change(float to) {
    scale_ = std::clamp(to, settings.minScale, 1.0f);
    // In hundredths, so a scale reached up or down is the same size of target.
    scale_ = std::round(scale_ * 100.0f) / 100.0f;
    count_ = 0;
    steadyFrames_ = 0;
}

float ResolutionScaler::Update(double frameMilliseconds) {
    if (!(frameMilliseconds > 0.0) || !std::isfinite(frameMilliseconds)) return scale_;
    recent_[count_ % kWindow] = frameMilliseconds;
    ++count_;
    if (count_ < size_t(std::max(1, settings.settleFrames))) return scale_;
    const double median = Median();
    const double budget = settings.budgetMilliseconds;
    // Under vsync a frame on time shows as the budget itself, give or take a little jitter:
    // late is over that. Without vsync a frame shows its real time, and one a millisecond
    // over the budget is a frame missed.
    if (median > budget * 1.03) {
        if (triedFrom_ > 0.0f) {
            // The step up did not hold: back, and a longer wait before the next try.
            Change(triedFrom_);
            triedFrom_ = 0.0f;
            retryWait_ = std::min(retryWait_ * 2, settings.retryFrames * 16);
        } else if (scale_ > settings.minScale) {
            // Pixels go with the square of the scale: aim at the budget in one or two steps.
            const float aim = scale_ * float(std::sqrt(budget * 0.85 / median));
            Change(std::min(scale_ - settings.step, aim));
        }
        return scale_;
    }
    if (scale_ >= 1.0f) {
        triedFrom_ = 0.0f;
        return scale_;
    }
    // Room for a step up when the frame would still fit with the step's pixels added (the
    // frame's whole time scaled as the pixels are: the part that does not shrink with them
    // makes this err on the safe side); stepping up into late frames and back again would
    // miss frames every time.
    const float up = std::min(1.0f, scale_ + settings.step);
    if (median * double(up * up) / double(scale_ * scale_) < budget * 0.9) {
        triedFrom_ = 0.0f;
        Change(up);
        return scale_;
    }
    // Neither late nor plainly fast (vsync hides how fast): try a step up now and then.
    if (retryWait_ == 0) retryWait_ = settings.retryFrames;
    if (triedFrom_ > 0.0f && ++steadyFrames_ >= settings.settleFrames) {
        triedFrom_ = 0.0f;  // the step held
        retryWait_ = settings.retryFrames;
    } else if (triedFrom_ == 0.0f && ++steadyFrames_ >= retryWait_) {
        const float from = scale_;
        Change(scale_ + settings.step);
        triedFrom_ = from;
    }
    return scale_;
}

}  // namespace engine
