// The coin image that flies from a collected coin to the coin counter: it waits 0.2 s, then
// closes on its end point (slowing as it nears it) and is gone 1.5 s after it was made.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"

#include <string>

class CoinMoveToDestination : public engine::Behaviour {
public:
    // true: the world point in front of the camera; false: the counter's point on the screen.
    bool _3d = false;
    float destroyDelay = 1.5f;  // seconds
    engine::Vec3 destination{0.0f};
    bool canStartFly = false;

    void Awake() override;
    void Update() override;

    // "coinStartFly": the pause before the flight. Any other purpose waits a frame and ends.
    engine::Coroutine DelayFunc(std::string purpose);
};
