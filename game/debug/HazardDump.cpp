#include "game/debug/HazardDump.h"


#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/characters/Boss.h"
#include "game/content/effects/BossHealthBar.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/Grenade.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/gameplay/GameplayManager.h"

#include <vector>

namespace game {

namespace {

nlohmann::json Position(const engine::Transform* t) {
    const engine::Vec3 p = t->position();
    return {p.x, p.y, p.z};
}

bool Gone(const engine::GameObject* o) { return !o || o->isDestroyPending(); }

nlohmann::json Entry(const char* kind, const engine::GameObject* o, bool active) {
    return {{"kind", kind}, {"name", o->name}, {"position", Position(o->transform())}, {"active", active}};
}

// A guard: its root's name, and where it is now (the rag-doll once the live guard is off).
nlohmann::json GuardEntry(SmallEnemyController* c) {
    engine::GameObject* live = c->gameObject();
    engine::Transform* root = live->transform()->parent();
    engine::GameObject* named = root ? root->gameObject() : live;
    const engine::Transform* at = live->transform();
    if (!live->activeInHierarchy() && root && root->childCount() > 1) at = root->GetChild(1);
    const bool aiming = live->activeInHierarchy() && c->_animator && c->_animator->GetBool("aim");
    nlohmann::json e = {{"kind", "guard"},
                        {"name", named->name},
                        {"position", Position(at)},
                        {"active", c->isActive && live->activeInHierarchy()},
                        {"aiming", aiming}};
    return e;
}

// Hazards switched off with their part of the level are not in play: they are left out,
// except guards between kick and coin burst (their live half is off by design).
template <class T>
std::vector<T*> InPlay() {
    std::vector<T*> out;
    for (T* b : engine::FindObjectsOfType<T>()) {
        if (!Gone(b->gameObject())) out.push_back(b);
    }
    return out;
}

}  // namespace

nlohmann::json EnemiesSection() {
    nlohmann::json list = nlohmann::json::array();
    if (!engine::World::HasCurrent()) return list;
    for (SmallEnemyController* c : engine::FindObjectsOfType<SmallEnemyController>(true)) {
        engine::Transform* root = c->transform()->parent();
        if (Gone(c->gameObject()) || (root && Gone(root->gameObject()))) continue;
        if (root ? !root->gameObject()->activeInHierarchy() : !c->gameObject()->activeInHierarchy()) continue;
        list.push_back(GuardEntry(c));
    }
    for (EnemyController* c : InPlay<EnemyController>()) list.push_back(Entry("melee", c->gameObject(), c->isActive));
    for (Enemy_Ai_Custom_CK* c : InPlay<Enemy_Ai_Custom_CK>()) {
        nlohmann::json e = Entry("shooter", c->gameObject(), c->isActive);
        // A shooter always faces the father; once woken it is aiming at him.
        e["aiming"] = c->isActive;
        list.push_back(std::move(e));
    }
    for (Boss* c : InPlay<Boss>()) list.push_back(Entry("boss", c->gameObject(), c->isActive));
    for (SmartAiEnemyAnimatorHandler* c : InPlay<SmartAiEnemyAnimatorHandler>()) {
        list.push_back(Entry("crowd", c->gameObject(), c->canLeftRightTrigger));
    }
    for (DancingEnemyAnimatorHandler* c : InPlay<DancingEnemyAnimatorHandler>()) {
        list.push_back(Entry("crowd", c->gameObject(), true));
    }
    for (DestroyDragable* c : InPlay<DestroyDragable>()) list.push_back(Entry("sweeper", c->gameObject(), c->enabled()));
    for (Grenade* c : InPlay<Grenade>()) list.push_back(Entry("grenade", c->gameObject(), c->enabled()));
    return list;
}

nlohmann::json BossHealthSection() { return Boss::bossHealth; }

nlohmann::json BossBarSection() {
    BossHealthBar* bar = engine::FindObjectOfType<BossHealthBar>();
    if (!bar || !bar->panel) return nullptr;
    return {{"shown", bar->panel->activeInHierarchy()}, {"fill", bar->fill ? bar->fill->fillAmount() : 0.0f}};
}

nlohmann::json LifeBarSection() {
    GameplayManager* gm = GameplayManager::_instance();
    if (!gm || !gm->playerLifeStatusBarFillImage) return nullptr;
    return gm->playerLifeStatusBarFillImage->fillAmount();
}

}  // namespace game
