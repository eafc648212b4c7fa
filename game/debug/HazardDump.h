// The hazards' part of the driver's dump:
//   "enemies"    one entry per hazard still in the scene, in scene order:
//                {"kind", "name", "position": [x, y, z], "active"} and, for guards and
//                shooters, "aiming". Kinds: the dump kinds of the hazard table
//                (game/levels/HazardKinds.h), in its order; a guard's name is its root's, and
//                it is inactive once kicked, then at its rag-doll.
//   "bossHealth" the hits the boss has left (shared by every boss)
//   "lifeBar"    the fill the life bar shows, 0 to 1 (null without a gameplay scene)
//   "bossBar"    the boss's own bar: {"shown", "fill" 0 to 1} (null without a gameplay scene)
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json EnemiesSection();
nlohmann::json BossHealthSection();
nlohmann::json LifeBarSection();
nlohmann::json BossBarSection();

}  // namespace game
