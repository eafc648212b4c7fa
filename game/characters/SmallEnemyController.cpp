/*
 * Keeps a guard's look in step with the animator's "aim" bool: Aim() and Walk() set it, and
 * Update() reads it back to choose the gun, who steers the turning and the facing. DelayFunc()
 * ends the guard: it clears isActive, strips the navigation parts and swaps the live child for the
 * rag-doll under the same root. SmallEnemyRegdoll::GuardKicked() looks for that cleared flag, so
 * it must be cleared before the swap.
 */
#include "game/characters/SmallEnemyController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/PlayEvents.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/AI_Offmesh.h"
#include "game/core/Father.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void SmallEnemyController::Awake() { _animator = GetComponent<engine::Animator>(); }

void SmallEnemyController::Update() {
    const bool aiming = _animator && _animator->GetBool("aim");
    Show(gunPetrol, !aiming);
    Show(gunFire, aiming);
    // While it aims it faces the father, not the way its patrol walks.
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->updateRotation = !aiming;
    if (!aiming) return;
    if (game::Father* player = game::Father::Current()) {
        // Turn about the vertical only: the father may stand on a tall stack.
        engine::Vec3 at = player->FatherTransform()->position();
        at.y = transform()->position().y;
        transform()->LookAt(at);
    }
}

void SmallEnemyController::SetRangeColor(int key) {
    // A key past the end leaves the colour as it was: with a single colour key, Aim() asks for key
    // 1, 1 <= 1 holds, and nothing is painted.
    if (!enemyRangeObj || int(enemyRangeColors.colorKeys.size()) <= key) return;
    if (auto* r = enemyRangeObj->GetComponent<engine::MeshRenderer>()) {
        r->material()->SetColor("_Color", enemyRangeColors.colorKeys[size_t(key)].color);
    }
}

void SmallEnemyController::Aim() {
    if (_animator) _animator->SetBool("aim", true);
    SetRangeColor(1);
    CausionOnFunc();
}

void SmallEnemyController::Walk() {
    if (_animator) _animator->SetBool("aim", false);
    SetRangeColor(0);
    CausionOffFunc();
}

void SmallEnemyController::CausionOnFunc() { Show(enemyCausionObj, true); }
void SmallEnemyController::CausionOffFunc() { Show(enemyCausionObj, false); }

engine::Coroutine SmallEnemyController::DelayFunc(std::string purpose) {
    if (purpose != "gethit") co_return;
    // The guard may be destroyed during the wait below, so this reference is tested before any
    // member is touched again.
    engine::Ref<SmallEnemyController> self(this);

    isActive = false;
    SoundsAndSfxHandler::HumanKickSFXPlay();
    co_await engine::WaitForSeconds(0.5f);

    if (self) {
        // The rag-doll takes over from here: the patrol and its link crossing end with the agent.
        if (auto* brain = GetComponent<AI_Brain>()) engine::Destroy(brain);
        if (auto* offmesh = GetComponent<AI_Offmesh>()) engine::Destroy(offmesh);
        if (auto* agent = GetComponent<engine::NavMeshAgent>()) engine::Destroy(agent);
        if (game::PlayEvents* gm = game::PlayEvents::Current()) {
            gm->Effect(transform()->position(), "plus_50_flytext");
        }
        // The integer range leaves out its upper end: the draw is 0 or 1.
        if (engine::Random::Range(0, 2) == 1) {
            SoundsAndSfxHandler::PunchSFXPlay();
        } else {
            SoundsAndSfxHandler::JabaihitSFXPlay();
        }
        // Without a root both children stay null, and the guard just disappears with no rag-doll.
        engine::Transform* root = transform()->parent();
        engine::Transform* live = root ? root->GetChild(0) : nullptr;
        engine::Transform* ragdoll = root ? root->GetChild(1) : nullptr;
        if (live && ragdoll) {
            // The pose is copied before the switch-on, because the rag-doll can launch from its
            // OnEnable() and must start where the guard stood.
            ragdoll->SetPositionAndRotation(live->position(), live->rotation());
            ragdoll->gameObject()->SetActive(true);
            live->gameObject()->SetActive(false);
        } else {
            gameObject()->SetActive(false);
        }
    }
    // Outside the test of self: the father's target is dropped, and his shared kick flag cleared
    // half a second later, even if the guard is gone by now.
    if (game::Father* player = game::Father::Current()) player->DropAutoTarget();
    co_await engine::WaitForSeconds(0.5f);

    SoundsAndSfxHandler::HumanHitSFXPlay();
    HumanAnimController::kick = false;
}
