// Rebuilds the navigation mesh once a level's geometry has been placed, so that every agent
// of the scene walks on the level it is in.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshSurface.h"

class RuntimeNavmeshBaker : public engine::Behaviour {
public:
    static inline engine::Ref<RuntimeNavmeshBaker> _mainInstance;
    static RuntimeNavmeshBaker* _instance();

    engine::Ref<engine::NavMeshSurface> navmeshSurfaceForBake;

    void BakeNavmeshSurfaceFunc();
};
