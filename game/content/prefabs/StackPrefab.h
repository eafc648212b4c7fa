// The ball stack under the father and the balls: the stacked ball template the stack copies,
// and the loose ball the father picks up.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace game::prefabs {

inline constexpr float kBallDiameter = 0.8f;

// A "Stack" with `balls` balls on it, lifting `model` (the father's model, may be null).
engine::GameObject* BuildStack(engine::Transform* parent, int balls, engine::GameObject* model);
// One stacked ball; each new one takes the next colour of the balls' palette.
engine::GameObject* BuildStackBall(engine::Transform* parent);
// A loose ball lying in the level, to be picked up.
engine::GameObject* BuildLooseBall(engine::Transform* parent);

// The template the stack copies (registered as "stackBall").
engine::TemplateRef StackBallTemplate();

}  // namespace game::prefabs
