/*
 * Picks an axis and a direction, then leaves the spin to StartSpin; RotateContinueTween shares
 * this function.
 */
#include "game/behaviours/motion/ObjRotateContinue.h"

#include "engine/core/Random.h"
#include "game/behaviours/motion/SpinAxis.h"

namespace game::motion {
void StartContinuousSpin(engine::GameObject* obj, bool x, bool y, float seconds, std::string& directionString) {
    directionString.assign(1, x ? 'x' : y ? 'y' : 'z');
    // The amount is in whole turns: 360 in the default 300 seconds is 1.2 turns a second, so a
    // larger rotatingSpeed spins slower.
    const float turns = engine::Random::Range(0, 2) == 1 ? 360.0f : -360.0f;
    StartSpin(obj, directionString, turns, seconds);
}
}  // namespace game::motion

void ObjRotateContinue::Start() { game::motion::StartContinuousSpin(gameObject(), x, y, rotatingSpeed, directionString); }
