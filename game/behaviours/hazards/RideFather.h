// What the rides (the ferry, the turning bridge) share about the father they carry: his
// agent (waiting on a ride's way over, or not), a step of his walk that the ride makes for
// him, and the tap on a ride that means "take me across".
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine {
class NavMeshAgent;
}

namespace game::rides {

float FlatDistance(engine::Vec3 a, engine::Vec3 b);
// From `from` toward `to` over the ground, unit length (+z when they meet).
engine::Vec3 FlatDirection(engine::Vec3 from, engine::Vec3 to);

// The father's agent; null while there is no father.
engine::NavMeshAgent* FatherAgent();
// The father's agent when he waits on (or is being carried over) a ride's way; else null
// (also once he has fallen).
engine::NavMeshAgent* FatherOnRide();
// Moves him one frame's walk toward `to` over the ground (his height kept), facing his way;
// true once he stands there.
bool StepFatherToward(engine::NavMeshAgent* father, engine::Vec3 to, float dt);
// A tap on `tappable` (or anything below it) sends the father to `across(where he stands)`.
void TapTakesAcross(engine::GameObject* tappable, std::function<engine::Vec3(engine::Vec3 from)> across);

}  // namespace game::rides
