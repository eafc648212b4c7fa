#include "game/characters/SmartAiEnemyAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"

#include <cmath>

using namespace engine;

int SmartAiEnemyAnimatorHandler::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) const {
    return DancingEnemyAnimatorHandler::SerialwisePlace(serialwiseNumOfX, routineOfX);
}

void SmartAiEnemyAnimatorHandler::SetBool(const char* name, bool value) {
    if (_animator) _animator->SetBool(name, value);
}

void SmartAiEnemyAnimatorHandler::Start() {
    DancingEnemyAnimatorHandler::FillFromRig(gameObject(), ai_Hats, ai_Tools);
    DancingEnemyAnimatorHandler::ApplyLevelAccessories(ai_Hats, ai_Tools);
    InitialisationFunc();
}

void SmartAiEnemyAnimatorHandler::InitialisationFunc() {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        if (!child || child->gameObject()->name != "ai_character_mesh") continue;
        if (auto* renderer = child->gameObject()->GetComponent<MeshRenderer>()) renderer->material()->SetMainColor(Color(1, 0, 0, 1));
    }
    _animator = gameObject()->GetComponentInChildren<Animator>();
    AnimationInitSetFunc();
    lefthand = righthand = false;
    canLeftRightTrigger = checkAtEnemyHitedFinish = true;
    isGameover = false;
    StaticChecks::enemyHitted = false;
    Vec3 euler = t->eulerAngles();
    euler.y = initialRotationDirection;
    initialRotation = FromEuler(euler);
    // It paces along its own x axis (root motion), and every marker turns it back to this rest
    // pose: starting from any other yaw, the first marker would turn it round and its next
    // walk would carry on the same way, off the level. It starts in its rest pose instead.
    t->SetRotation(initialRotation);
}

void SmartAiEnemyAnimatorHandler::AnimationInitSetFunc() {
    SetBool("left", true);
    for (const char* name : {"right", "dead", "diveright", "diveleft", "talk", "dance1", "dance2", "dance3", "dance4",
                             "fail1", "fail2"})
        SetBool(name, false);
}

void SmartAiEnemyAnimatorHandler::Update() {
    if (StaticChecks::enemyHitted && checkAtEnemyHitedFinish) {
        canLeftRightTrigger = false;
        StartRandomDance();
        StartCoroutine(Delay("checkAtLevelEnd"));
        checkAtEnemyHitedFinish = false;
    }
    if (!StaticChecks::canCheckForGameOver && !StaticChecks::enemyHitted && !isGameover) {
        canLeftRightTrigger = false;
        StartRandomDance();
        StartCoroutine(Delay("checkAtLevelEnd"));
        isGameover = true;
    }
}

void SmartAiEnemyAnimatorHandler::DiveRandomAtLevelCompletedFunc() {
    AnimationInitSetFunc();
    SetBool("left", false);
    if (righthand) SetBool("diveright", true);
    if (lefthand) SetBool("diveleft", true);
    canLeftRightTrigger = false;
    StartCoroutine(Delay("levelFinishCheck"));
    StartCoroutine(Delay("confirmfailure"));
}

void SmartAiEnemyAnimatorHandler::StartRandomDance() {
    AnimationInitSetFunc();
    SetBool("left", false);
    SetBool("talk", true);
    static const char* const dances[] = {"dance1", "dance2", "dance3", "dance4"};
    SetBool(dances[Random::Range(0, 4)], true);
}

void SmartAiEnemyAnimatorHandler::StartRandomFailure() {
    AnimationInitSetFunc();
    SetBool("left", false);
    SetBool("talk", true);
    SetBool(Random::Range(0, 2) == 0 ? "fail1" : "fail2", true);
}

void SmartAiEnemyAnimatorHandler::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (canLeftRightTrigger && (o->CompareTag("right") || o->CompareTag("left"))) {
        // Back in its rest pose, it walks away from the marker it met: a "left" marker on its
        // left sends it right, as the tags say, and a marker whose tag names the other side
        // (laid out for another facing) still turns it round instead of letting it walk on.
        transform()->SetRotation(initialRotation);
        const Vec3 side = initialRotation * Vec3(1.0f, 0.0f, 0.0f);
        const float across = glm::dot(o->transform()->position() - transform()->position(), side);
        // A marker square on its path tells nothing by where it stands: its tag decides.
        const bool markerOnItsLeft = std::fabs(across) < 0.05f ? o->CompareTag("left") : across < 0.0f;
        SetBool("left", !markerOnItsLeft);
        SetBool("right", markerOnItsLeft);
    }
    if (o->CompareTag("puck")) {
        SoundsAndSfxHandler::JabaihitSFXPlay();
        canLeftRightTrigger = false;
        SetBool("left", false);
        SetBool("right", false);
        SetBool("dead", true);
        StartCoroutine(Delay("levelFinishCheck"));
    }
}

Coroutine SmartAiEnemyAnimatorHandler::Delay(std::string purpose) {
    if (purpose == "levelFinishCheck") {
        co_await WaitForSeconds(0.5f);
        SetBool("dead", false);
        SetBool("diveright", false);
        SetBool("diveleft", false);
        StaticChecks::enemyHitted = true;
    } else if (purpose == "checkAtLevelEnd") {
        co_await WaitForSeconds(1.5f);
        transform()->SetRotation(initialRotation);
    } else if (purpose == "confirmfailure") {
        co_await WaitForSeconds(1.0f);
        StartRandomFailure();
    } else {
        co_await WaitForSeconds(0.0f);
    }
}
