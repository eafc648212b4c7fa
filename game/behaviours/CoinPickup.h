// Picking up a coin, as every collector does it (the father, his model, the kids, the stacked
// balls): the coin sound, the "coinCollect2d" effect that counts it, and the coin destroyed.
// A coin touched by several collectors in one physics step is counted by the first only: the
// others find it already on its way out.
#pragma once

namespace engine {
class Collider;
}

namespace game {

// True when `other` was a coin and has now been collected.
bool CollectCoin(engine::Collider* other);

}  // namespace game
