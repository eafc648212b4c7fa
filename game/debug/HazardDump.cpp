#include "game/debug/HazardDump.h"

#include "engine/core/World.h"
#include "game/characters/Boss.h"
#include "game/gameplay/GameplayManager.h"
#include "game/levels/HazardKinds.h"

namespace game {

nlohmann::json EnemiesSection() {
    nlohmann::json list = nlohmann::json::array();
    if (!engine::World::HasCurrent()) return list;
    for (const content::HazardKind& kind : content::HazardKinds()) {
        if (kind.Dump) kind.Dump(list);
    }
    return list;
}

nlohmann::json BossHealthSection() { return Boss::bossHealth; }

nlohmann::json LifeBarSection() {
    GameplayManager* gm = GameplayManager::_instance();
    if (!gm || !gm->playerLifeStatusBarFillImage) return nullptr;
    return gm->playerLifeStatusBarFillImage->fillAmount();
}

}  // namespace game
