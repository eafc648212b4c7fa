// Walks its object's NavMeshAgent round a loop of waypoints (a PathBuilder_KW), heading for
// the next point just before reaching the current one so the patrol never pauses.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
}
class PathBuilder_KW;

class AI_Brain : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> waypointManager;
    engine::Ref<PathBuilder_KW> myPathBuilder;
    int destPoint = 0;
    engine::Ref<engine::NavMeshAgent> agent;

    void Start() override;
    void Update() override;
    void GoToNextPoint();

private:
    bool warnedNoPath_ = false;
};
