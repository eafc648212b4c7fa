#include "game/behaviours/hazards/PathBlockerRebake.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/navigation/RuntimeNavmeshBaker.h"

namespace game::enemies {

void PathBlockerRebake::OnDisable() {
    // A wall going with its level (reload, destruction) needs no new mesh.
    engine::World& world = engine::World::Current();
    if (world.isUnloading() || gameObject()->isDestroyPending()) return;
    if (RuntimeNavmeshBaker* baker = RuntimeNavmeshBaker::_instance()) baker->BakeNavmeshSurfaceFunc();
}

}  // namespace game::enemies
