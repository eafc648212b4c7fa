// The swept test of the projectiles: what a projectile will meet on its way during the coming
// physics step, so that a fast one cannot pass through a thin target between two steps. Solid
// things are found by sweeping its sphere, trigger volumes by its centre line (a trigger is a
// target only when its tag says so; other volumes are flown through).
//
// Projectiles sit on layers of their own so that their sweeps skip themselves and their kind.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game::projectiles {

inline constexpr int kEnemyProjectileLayer = 8;
inline constexpr int kPlayerProjectileLayer = 9;

struct Met {
    engine::Collider* collider = nullptr;
    bool trigger = false;
};

// In order along the way: the trigger volumes the centre line crosses before the first solid
// thing, then that solid thing (if any). `travel` is the distance to look ahead.
std::vector<Met> AlongTheWay(const engine::GameObject* self, engine::Vec3 from, engine::Vec3 direction, float travel,
                             float radius);

}  // namespace game::projectiles
