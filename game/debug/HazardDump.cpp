/*
 * Turns live hazard state into JSON: the hazard kinds append their own entries, while the bars are
 * looked up at call time.
 */
#include "game/debug/HazardDump.h"

#include "engine/core/World.h"
#include "game/characters/Boss.h"
#include "game/gameplay/GameplayManager.h"
#include "game/levels/HazardKinds.h"
#include "game/screens/BossHealthBar.h"

namespace game {

nlohmann::json EnemiesSection() {
    nlohmann::json list = nlohmann::json::array();
    if (!engine::World::HasCurrent()) return list;
    for (const content::HazardKind& kind : content::HazardKinds()) {
        // A kind without a Dump callback adds nothing.
        if (kind.Dump) kind.Dump(list);
    }
    return list;
}

// Read through the class, so it needs neither a scene nor a boss.
nlohmann::json BossHealthSection() { return Boss::bossHealth; }

nlohmann::json BossBarSection() {
    BossHealthBar* bar = engine::FindObjectOfType<BossHealthBar>();
    if (!bar || !bar->panel) return nullptr;
    // A hidden panel still gives an object, with "shown" false; a missing fill reads as 0.
    return {{"shown", bar->panel->activeInHierarchy()}, {"fill", bar->fill ? bar->fill->fillAmount() : 0.0f}};
}

nlohmann::json LifeBarSection() {
    GameplayManager* gm = GameplayManager::_instance();
    // JSON null here stays distinct from 0, an empty bar.
    if (!gm || !gm->playerLifeStatusBarFillImage) return nullptr;
    return gm->playerLifeStatusBarFillImage->fillAmount();
}

}  // namespace game
