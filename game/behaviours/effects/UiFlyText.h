// A screen-space text (or icon) that pops in, floats up and fades out, then removes its object:
// the "+50", the cheer-up words and the reward multiplier. Made at a screen point under the
// canvas; it moves its transform, which the UI layout takes as its new place.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class UiFlyText : public engine::Behaviour {
public:
    float rise = 150.0f;       // canvas units travelled up over the lifetime
    float lifetime = 1.0f;     // seconds
    float popTime = 0.18f;     // the pop-in at the start
    float holdFraction = 0.45f; // share of the lifetime before the fade begins
    float wobbleDegrees = 0.0f; // a small swing while it floats

    void Start() override;
    void Update() override;

private:
    engine::Vec3 start_{0.0f};
    float age_ = 0.0f;
    float scale_ = 1.0f;
};
