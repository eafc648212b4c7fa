// Shared by the spinning decorations: a steady whole-turn spin about one axis, for ever.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace game::motion {
// `turns` whole turns about axis "x", "y" or "z" every `seconds`, looped seamlessly.
engine::TweenHandle StartSpin(engine::GameObject* obj, std::string_view axis, float turns, float seconds);
}  // namespace game::motion
