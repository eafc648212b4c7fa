// Turning "I want the father over there" into a screen tap, as a thumb would: the point must
// be on screen, clear of the buttons (a tap on a button is also a tap on the world), and the
// ray through it must land where intended (tall triggers and walls catch rays early, so the
// aim is walked forward until the landing point matches).
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

#include <string>

namespace game::bot {

struct TapAim {
    bool ok = false;
    engine::Vec2 screen{0.0f};     // pixels, origin bottom-left
    engine::Vec3 landing{0.0f};    // where the father will be sent (the ray's hit, at y 0.05)
    bool hitsEnemy = false;        // the ray lands on a guard: the tap starts a chase
    std::string why;               // when not ok: what was in the way
};

// Screen margin kept free of taps (status bars, rounded corners), in pixels.
inline constexpr float kTapMargin = 24.0f;

// Aims at `target` (world). `tolerance` is how far (metres, on the ground) the landing may
// be from the target.
TapAim AimAt(engine::Vec3 target, float tolerance = 0.8f);

// Aims at a guard himself (his chest), so that the tap starts the chase: the ray must meet
// his own collider. Not ok when another thing covers him or he is off screen.
TapAim AimAtGuard(const engine::GameObject* guard);

// Is this screen point free of any button and inside the safe margins?
bool TapPointFree(engine::Vec2 screen);

}  // namespace game::bot
