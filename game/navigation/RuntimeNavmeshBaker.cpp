#include "game/navigation/RuntimeNavmeshBaker.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

RuntimeNavmeshBaker* RuntimeNavmeshBaker::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<RuntimeNavmeshBaker>();
    return _mainInstance.get();
}

void RuntimeNavmeshBaker::BakeNavmeshSurfaceFunc() {
    if (!navmeshSurfaceForBake) return;
    const engine::NavMeshBakeResult result = navmeshSurfaceForBake->Bake();
    // A level that bakes badly still plays its menus; its agents just stand still.
    if (!result.ok()) engine::Debug::Log("Navigation mesh bake of the level failed: " + result.message);
}
