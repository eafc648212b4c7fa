// Ease curves: how a tween's fraction of time becomes a fraction of the way. Every curve
// starts at 0 and ends at 1 except Punch, which wobbles and comes back to 0. Back and
// Elastic overshoot on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Spring,
    Punch,
};

inline constexpr int kEaseCount = int(Ease::Punch) + 1;

// The curve at t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// The classic names level data uses: "linear", "spring", "punch", "easeInOutBack",
// "easeOutExpo", ... Matching ignores case and the "ease" prefix ("inoutback" works too).
std::optional<Ease> TryParseEase(std::string_view name);
// The classic name of a curve ("easeInOutBack", "linear").
std::string_view EaseName(Ease ease);

}  // namespace engine
