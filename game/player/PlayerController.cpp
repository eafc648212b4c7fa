#include "game/player/PlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/behaviours/CoinPickup.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/KidAnimController.h"
#include "game/characters/SmallEnemyController.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"
#include "game/progress/LevelsVariables.h"
#include "game/player/TapFallback.h"
#include "game/player/TapRedirect.h"
#include "game/progress/StackController.h"
#include "game/progress/StarRating.h"


using engine::GameObject;
using engine::Vec3;

namespace {
// Every destination lies just above the ground, whatever the tap hit.
constexpr float kDestinationHeight = 0.05f;
// The agent comes to rest on its stopping distance itself; rounding must not keep the walk on.
constexpr float kArrivalSlack = 1e-3f;
}  // namespace

// The found object is cached; once it is gone the reference tests false and the scene is searched
// again.
PlayerController* PlayerController::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<PlayerController>();
    return _mainInstance.get();
}

// Only the exact names "2x" to "25x" count: "5x" gives 5, while "1x", "05x" and "26x" give 0,
// which callers read as no gate.
int PlayerController::MultiplierOfGateName(const std::string& name) {
    for (int n = 2; n <= 25; ++n) {
        if (name == std::to_string(n) + "x") return n;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Set-up and the frame

void PlayerController::Start() { InitialisationFunc(); }

void PlayerController::InitialisationFunc() {
    animator_ = GetComponent<engine::Animator>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    line_ = GetComponent<engine::LineRenderer>();
    if (line_) {
        line_->startWidth = 0.3f;
        line_->endWidth = 0.3f;
        line_->SetPositionCount(0);
    }
    body_ = GetComponent<engine::Rigidbody>();
    // Taps are ignored until canManualControl is set. Clearing isLevelFinish here lets a new
    // attempt finish or fail after an earlier one was won.
    StaticChecks::canManualControl = false;
    StaticChecks::isLevelFinish = false;
}

// Before the first order the father's own position is returned, so Update sees a distance of 0 and
// treats him as arrived.
engine::Vec3 PlayerController::AgentDestination() const {
    if (!destinationGiven_ || !agent_) return transform()->position();
    return agent_->destination();
}

void PlayerController::Update() {
    PlatformIndipendentInputsFunc();

    const float stopping = agent_ ? agent_->stoppingDistance : 0.0f;
    // Arrival is measured against the agent's own stopping distance: with 0.5 he has arrived at
    // 0.501 or nearer. The walk flag falls here, which also ends his ability to kick on contact.
    if (engine::Distance(AgentDestination(), transform()->position()) <= stopping + kArrivalSlack) {
        if (clickMarkerPrefab) {
            // The marker goes back under the father while it is hidden; SetDestination takes it
            // off him again so that it stays on the ground as he walks.
            if (clickMarkerPrefab->transform()->parent() != transform()) clickMarkerPrefab->transform()->SetParent(transform(), true);
            if (clickMarkerPrefab->activeSelf()) clickMarkerPrefab->SetActive(false);
        }
        HumanAnimController::walk = false;
    } else if (agent_ && agent_->hasPath()) {
        DrawPath();
    }
}

// ---------------------------------------------------------------------------------------
// Taps

void PlayerController::PlatformIndipendentInputsFunc() {
    if (!StaticChecks::platformEditor && !StaticChecks::platformIOS && !StaticChecks::platformAndroid) return;
    if (!StaticChecks::canManualControl) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on the fire control is a shot, not a walk to whatever lies behind it.
        if (!PressIsOnFireControl()) ClickToMove();
        // A press uses up the frame. One on the fire control leaves a followed enemy selected, and
        // the chase goes on with the next frame.
        return;
    }
    // The enemy may move, so its position is sent again each frame. When it is gone only the
    // selection is dropped, and the last destination still stands.
    if (isAutoTargetSelected) {
        if (autoTarget) {
            const Vec3 p = autoTarget->position();
            SetDestination(Vec3(p.x, kDestinationHeight, p.z));
        } else {
            isAutoTargetSelected = false;
        }
    }
}

bool PlayerController::PressIsOnFireControl() {
    const Vec3 p = engine::Input::mousePosition();
    const engine::Button* b = engine::UISystem::ButtonAt(engine::Vec2(p.x, p.y));
    return b && b->handlerName() == "FireBulletFunc";
}

void PlayerController::ClickToMove() {
    isAutoTargetSelected = false;
    engine::RaycastHit hit;
    if (!TapRaycast(engine::Input::mousePosition(), hit)) {
        TapOffTrackFunc(engine::Input::mousePosition());
        return;
    }
    GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
    if (hitObject && hitObject->CompareTag("Enemy")) {
        autoTarget = hitObject->transform();
        isAutoTargetSelected = true;
        return;
    }
    const Vec3 tapped(hit.point.x, kDestinationHeight, hit.point.z);
    const auto* redirect = hitObject ? hitObject->GetComponentInParent<game::TapRedirect>() : nullptr;
    if (const std::optional<Vec3> to = redirect ? redirect->DestinationFor(tapped) : std::nullopt) {
        SetDestination(Vec3(to->x, kDestinationHeight, to->z));
        return;
    }
    SetDestination(game::ReachableTapPoint(tapped).value_or(tapped));
}

// Handles a tap whose ray hit no collider by trying the point where it meets the ground. Without a
// camera, a ground point or a reachable place, the miss is shown and the agent's destination stays
// as it was.
void PlayerController::TapOffTrackFunc(Vec3 screenPoint) {
    engine::Camera* cam = engine::Camera::main();
    const std::optional<Vec3> ground = cam ? game::GroundPointOfRay(cam->ScreenPointToRay(screenPoint)) : std::nullopt;
    const std::optional<Vec3> reachable =
        ground ? game::ReachableTapPoint(Vec3(ground->x, kDestinationHeight, ground->z)) : std::nullopt;
    if (reachable) {
        SetDestination(*reachable);
        return;
    }
    game::ShowTapMiss(engine::Vec2(screenPoint.x, screenPoint.y));
}

bool PlayerController::TapRaycast(Vec3 screenPoint, engine::RaycastHit& hit) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    // Triggers are ignored so that an invisible contact volume, such as an enemy's range, does not
    // swallow a tap meant for what lies behind it.
    return engine::Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit, engine::Mathf::Infinity,
                                    engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore);
}

void PlayerController::SetDestination(Vec3 target) {
    HumanAnimController::walk = true;
    if (clickMarkerPrefab) {
        game::PlayEvents* gm = game::PlayEvents::Current();
        engine::Transform* parent = gm && gm->LevelParent() ? gm->LevelParent()->transform() : nullptr;
        clickMarkerPrefab->transform()->SetParent(parent, true);
        clickMarkerPrefab->SetActive(true);
        clickMarkerPrefab->transform()->SetPosition(target);
    }
    if (agent_) {
        destinationGiven_ = true;
        agent_->SetDestination(target);
    }
}

void PlayerController::DrawPath() {
    if (!line_ || !agent_) return;
    const std::vector<Vec3>& corners = agent_->corners();
    const int n = int(corners.size());
    line_->SetPositionCount(n);
    if (n == 0) return;
    // The line starts at the father himself rather than at the path's first corner; the other
    // corners are flattened to height 0.
    line_->SetPosition(0, transform()->position());
    for (int i = 1; i < n; ++i) line_->SetPosition(i, Vec3(corners[size_t(i)].x, 0.0f, corners[size_t(i)].z));
}

// ---------------------------------------------------------------------------------------
// Calls from the level flow

void PlayerController::GameOverAtPlayerSideFunc() {
    StaticChecks::canManualControl = false;
    // A bullet, a guard or the wall ends the attempt without the death sequence: he still
    // has to stop and fall.
    if (!dying_) BeginDeath();
}

void PlayerController::BeginDeath() {
    dying_ = true;
    StaticChecks::canManualControl = false;
    isAutoTargetSelected = false;
    StopWhereHeStands();
    if (HumanAnimController* model = HumanAnimController::_instance()) model->DieFunc();
    HumanAnimController::jump = false;
    HumanAnimController::walk = false;
    HumanAnimController::die = true;
    SoundsAndSfxHandler::HumanHitSFXPlay();
}

void PlayerController::StopWhereHeStands() {
    if (!agent_) return;
    // No path, and no braking run either (a warp on the spot drops the agent's speed), unless
    // he is mid-way over a link, where he may not stand.
    if (!agent_->isOnOffMeshLink()) agent_->Warp(transform()->position());
    agent_->ResetPath();
    agent_->isStopped = true;
}

void PlayerController::LevelFinishCallFunc(int rewardNumber) {
    StaticChecks::canManualControl = false;
    if (game::PlayEvents* gm = game::PlayEvents::Current()) {
        gm->RewardMultiplierReached(rewardNumber);
        StartCoroutine(gm->RewardResult());
    }
}

// ---------------------------------------------------------------------------------------
// Contacts

void PlayerController::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // Destruction waits for the frame's end, so the object stays readable through every test.
    GameObject* obj = other->gameObject();
    game::PlayEvents* gm = game::PlayEvents::Current();

    if (const int n = MultiplierOfGateName(obj->name); n != 0 && gm) gm->RewardMultiplierReached(n);

    if (obj->CompareTag("levelend")) {
        if (gm) gm->RewardRunStarted();
        engine::Destroy(obj);
    }
    if (obj->CompareTag("showconfetti")) {
        if (gm) gm->ConfettiBesideFather();
        if (auto* box = obj->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    }
    // One outcome per attempt: a father already dying (or an attempt already lost) finishes nothing.
    if (obj->CompareTag("Finish") && !StaticChecks::isLevelFinish && !dying_ && StaticChecks::canCheckForGameOver)
        FinishReachedFunc();
    if (obj->CompareTag("coin")) game::CollectCoin(other);
    if (obj->CompareTag("ball") && !obj->isDestroyPending()) {
        const Vec3 at = obj->transform()->position();
        engine::Destroy(obj);
        // The catalogue has no pick-up sound of its own; the ball's pop is the nearest.
        SoundsAndSfxHandler::BallPopSFXPlay();
        if (gm) gm->Effect(at, "showstars");
        if (StackController* stack = StackController::_instance()) stack->StackOneObjFunc();
    }
    if (obj->CompareTag("Enemy") && HumanAnimController::walk) {
        SmallEnemyController* enemy = obj->GetComponent<SmallEnemyController>();
        if (enemy && enemy->isActive) {
            HumanAnimController::kick = true;
            StartCoroutine(enemy->DelayFunc("gethit"));
        }
    }
}

void PlayerController::FinishReachedFunc() {
    if (StackController* stack = StackController::_instance()) game::progress::attempt.ballsAtFinish = stack->ballCount();
    StaticChecks::isLevelFinish = true;
    StaticChecks::canManualControl = false;
    // A tap far ahead would carry him on past the finish, away from the kids' places: he
    // stops on the line and dances there.
    StopWhereHeStands();
    HumanAnimController::jump = false;
    HumanAnimController::walk = false;
    HumanAnimController::die = false;
    HumanAnimController::dance = true;
    if (LevelsVariables* level = LevelsVariables::_instance()) {
        for (size_t i = 0; i < level->allKids.size(); ++i) {
            const engine::Ref<GameObject>& kid = level->allKids[i];
            if (!kid) continue;
            if (i >= level->allKidsPosRefs.size() || !level->allKidsPosRefs[i]) {
                engine::Debug::Log("kid " + std::to_string(i) +
                                   " has no place at the finish: give LevelsVariables.allKidsPosRefs an entry for it");
                continue;
            }
            if (auto* k = kid->GetComponent<KidAnimController>()) {
                k->SetDestination(level->allKidsPosRefs[i]->transform()->position());
            }
        }
    }
    if (game::PlayEvents* gm = game::PlayEvents::Current()) StartCoroutine(gm->RewardResult());
}

void PlayerController::OnTriggerStay(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("enemyrange")) return;
    engine::Transform* parent = other->transform()->parent();
    auto* enemy = parent ? parent->gameObject()->GetComponent<SmallEnemyController>() : nullptr;
    // A kicked guard is out of the fight at once: his range lingers a moment, harmless.
    if (enemy && !enemy->isActive) return;
    if (enemy) enemy->Aim();
    if (StaticChecks::canManualControl) StartCoroutine(DelayFunc("getbullethit"));
}

void PlayerController::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("enemyrange")) return;
    if (StaticChecks::canManualControl) SoundsAndSfxHandler::FunnySlipSFXPlay();
    engine::Transform* parent = other->transform()->parent();
    if (parent) {
        if (auto* enemy = parent->gameObject()->GetComponent<SmallEnemyController>()) enemy->Walk();
    }
}

// ---------------------------------------------------------------------------------------
// Timed sequences

engine::Coroutine PlayerController::DelayFunc(std::string purpose) {
    // The sequence may belong to another behaviour (the stack, the level flow), so it checks
    // that the father is still there after every wait.
    engine::Ref<PlayerController> self(this);
    if (purpose == "gameovercall") {
        // A father at the finish has won; losing his balls there ends nothing.
        if (!StaticChecks::canCheckForGameOver || StaticChecks::isLevelFinish) co_return;
        // An empty stack asks again every frame until the attempt ends: the first request
        // owns the death, its fall and its one hit sound; the repeats have nothing to add.
        if (dying_) co_return;
        BeginDeath();
        co_await engine::WaitForSeconds(1.3f);
        if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->GameOver();
        co_await engine::WaitForSeconds(2.0f);
        HumanAnimController::die = false;
    } else if (purpose == "getbullethit") {
        if (isEnemyShooting) {
            co_await engine::NextFrame();
            co_return;
        }
        isEnemyShooting = true;
        const Vec3 p = transform()->position();
        const Vec3 at(engine::Random::Range(p.x, p.x + 1.0f), engine::Random::Range(p.y, p.y + 1.0f),
                      engine::Random::Range(p.z, p.z + 1.0f));
        if (game::PlayEvents* gm = game::PlayEvents::Current()) {
            gm->Effect(at, "bullet_Hit");
            gm->FatherHit();
            gm->ShakeCamera();
        }
        co_await engine::WaitForSeconds(0.1f);
        if (self) isEnemyShooting = false;
    } else {
        co_await engine::NextFrame();
    }
}
