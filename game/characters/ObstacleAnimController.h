// A coloured obstacle (a gate with "open" and "close" poses) that flips each time its colour
// is called. Red is called automatically once a second; R, G and B on the keyboard call red,
// green and blue. Every obstacle handles each call once, at its next frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
}

enum class ColorCode : int { red = 0, green = 1, blue = 2 };

class ObstacleAnimController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    ColorCode obstacleColorCode = ColorCode::red;
    // The colour called last; at most one is set. Shared by every obstacle.
    static inline bool callForRed = false;
    static inline bool callForGreen = false;
    static inline bool callForBlue = false;
    bool onlyOnce = true;  // a call is still to be handled

    void Start() override;
    void Update() override;

    // Flips "open" and then "close" when `callFor` names this obstacle's colour.
    void RefreshAnimsFunc(const std::string& callFor);

private:
    friend struct ObstacleCalls;  // lets tests make the calls the keys and the clock make
    engine::Coroutine AutoAnimFunc();
    void RedBtnFunc();
    void GreenBtnFunc();
    void BlueBtnFunc();
    void Call(bool red, bool green, bool blue);
};
