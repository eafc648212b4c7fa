// What knocks balls off the stack: the coloured gates that open and close, a low bar, a strip
// of spikes; and the multiplier gates of the reward area.
#pragma once

#include "engine/core/GameObject.h"
#include "game/characters/ObstacleAnimController.h"

namespace game::prefabs {

engine::GameObject* BuildColourGate(engine::Transform* parent, ColorCode colour);
// `width` across the track, in metres.
engine::GameObject* BuildObstacleBar(engine::Transform* parent, float width = 3.2f);
engine::GameObject* BuildObstacleSpikes(engine::Transform* parent, float width = 3.2f);
// A reward gate named "<multiplier>x", `width` wide.
engine::GameObject* BuildMultiplierGate(engine::Transform* parent, int multiplier, float width = 6.0f);

}  // namespace game::prefabs
