#include "game/content/prefabs/FatherPrefab.h"

#include "engine/navigation/NavMeshAgent.h"
#include "game/navigation/AvoidancePriorities.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/characters/FatherSkinDresser.h"
#include "game/characters/HumanAnimController.h"
#include "game/content/prefabs/MarkerPrefab.h"
#include "game/content/prefabs/PrefabNames.h"
#include "game/content/prefabs/StackPrefab.h"
#include "game/look/Rigs.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

namespace game::prefabs {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The shirt is the level's player material when the gameplay scene has one.
engine::MaterialRef ShirtMaterial() {
    if (GameplayManager* gm = GameplayManager::_instance(); gm && gm->playerMat) return gm->playerMat;
    return rigs::PlayerMaterial();
}

}  // namespace

GameObject* BuildFather(engine::Transform* parent, int startBalls) {
    GameObject* root = GameObject::Create("Player", parent);
    root->tag = "Player";
    root->layer = kIgnoreRaycastLayer;

    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->speed = kFatherSpeed;
    agent->acceleration = 30.0f;
    agent->angularSpeed = 900.0f;
    agent->stoppingDistance = kFatherStoppingDistance;
    agent->radius = 0.5f;
    agent->height = 2.0f;
    agent->obstacleAvoidanceType = engine::ObstacleAvoidanceType::GoodQualityObstacleAvoidance;
    agent->avoidancePriority = game::navigation::kFatherAvoidancePriority;

    auto* line = root->AddComponent<engine::LineRenderer>();
    line->startColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
    line->endColor = Color::Hex(0x7FE3FF, 0.85f);
    line->useWorldSpace = true;

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // Ground to head: what he walks into (gates, coins, the finish, guards and their ranges).
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetCenter(Vec3(0.0f, 1.1f, 0.0f));
    trigger->SetSize(Vec3(1.1f, 2.2f, 1.1f));

    GameObject* model = rigs::BuildFather(root->transform(), ShirtMaterial());
    model->layer = kIgnoreRaycastLayer;
    model->AddComponent<HumanAnimController>();
    auto* box = model->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    box->SetSize(Vec3(0.8f, 2.0f, 0.8f));
    // A moving body so that his standing on the stacked balls registers as contact; frozen on
    // every axis, it goes where the stack carries it until his death frees it.
    auto* modelBody = model->AddComponent<engine::Rigidbody>();
    modelBody->SetMass(1.0f);
    modelBody->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    model->AddComponent<FatherSkinDresser>();

    BuildStack(root->transform(), startBalls, model);

    GameObject* marker = BuildMarker(root->transform());
    marker->SetActive(false);

    auto* controller = root->AddComponent<PlayerController>();
    controller->clickMarkerPrefab = marker;
    return root;
}

}  // namespace game::prefabs
