// Keeps an anchor with the father as he walks the level: the progress bar's trigger carrier
// and the launch points of the finish confetti. Without a father it stays where it is.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class FollowPlayer : public engine::Behaviour {
public:
    bool followX = true;
    bool followY = true;
    bool followZ = true;
    engine::Vec3 offset{0.0f};

    void LateUpdate() override;
    // One step at once (set-up, tests).
    void Snap();
};
