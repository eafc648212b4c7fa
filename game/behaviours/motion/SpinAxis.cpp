/*
 * Builds the looping rotation behind the spinning decorations and returns its handle, so a caller
 * can stop it.
 */
#include "game/behaviours/motion/SpinAxis.h"

#include "engine/tween/Tween.h"

using namespace engine;

namespace game::motion {
TweenHandle StartSpin(GameObject* obj, std::string_view axis, float turns, float seconds) {
    Vec3 amount(0.0f);
    if (axis == "x") amount.x = turns;
    else if (axis == "y") amount.y = turns;
    else amount.z = turns;
    return Tween::RotateBy(obj, {.amount = amount, .time = seconds, .ease = Ease::Linear, .loop = Loop::Loop});
}
}  // namespace game::motion
