/*
 * Turns the bare kid rig into a character the navigation system can steer. The rig comes first and
 * becomes the root, then the agent, a kinematic body, a box collider and the animation driver are
 * put on that same object.
 */
#include "game/content/prefabs/KidPrefab.h"

#include "engine/navigation/NavMeshAgent.h"
#include "game/navigation/AvoidancePriorities.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/KidAnimController.h"
#include "game/content/prefabs/PrefabNames.h"
#include "game/look/Rigs.h"

namespace game::prefabs {

engine::GameObject* BuildKid(engine::Transform* parent, int look) {
    engine::GameObject* kid = rigs::BuildKid(parent, look);
    kid->layer = kIgnoreRaycastLayer;
    auto* agent = kid->AddComponent<engine::NavMeshAgent>();
    agent->speed = 5.0f;
    agent->acceleration = 20.0f;
    agent->angularSpeed = 720.0f;
    agent->stoppingDistance = kKidStoppingDistance;
    agent->radius = 0.3f;
    agent->obstacleAvoidanceType = engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance;
    agent->avoidancePriority = game::navigation::kKidAvoidancePriority;
    agent->height = 1.2f;
    auto* body = kid->AddComponent<engine::Rigidbody>();
    // The agent does the moving, so the body must not answer to forces or gravity; otherwise two
    // systems would fight over the position.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = kid->AddComponent<engine::BoxCollider>();
    // Half the height of 1.2 lifts the box so it runs from y 0 to 1.2, the same height as the
    // agent.
    box->SetCenter(engine::Vec3(0.0f, 0.6f, 0.0f));
    box->SetSize(engine::Vec3(0.6f, 1.2f, 0.6f));
    kid->AddComponent<KidAnimController>();
    return kid;
}

}  // namespace game::prefabs
