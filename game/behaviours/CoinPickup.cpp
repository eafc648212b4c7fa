/*
 * Narrows a touched collider down to a coin not yet being destroyed, then plays, reports and
 * removes it.
 */
#include "game/behaviours/CoinPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/PlayEvents.h"

namespace game {

bool CollectCoin(engine::Collider* other) {
    if (!other) return false;
    engine::GameObject* coin = other->gameObject();
    if (!coin || !coin->CompareTag("coin") || coin->isDestroyPending()) return false;
    SoundsAndSfxHandler::CoinCollectNormalSFXPlay();
    // Without a current PlayEvents the coin still sounds and vanishes, but no effect is raised.
    if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->Effect(coin->transform()->position(), "coinCollect2d");
    engine::Destroy(coin);
    return true;
}

}  // namespace game
