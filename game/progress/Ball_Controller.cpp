/*
 * Sorts a ball's trigger contacts by tag: coins go to the shared pickup code, and an obstacle is
 * reported to the pile.
 */
#include "game/progress/Ball_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/behaviours/CoinPickup.h"
#include "game/progress/BallPile.h"

void Ball_Controller::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* obj = other->gameObject();
    if (obj->CompareTag("coin")) {
        game::CollectCoin(other);
        return;
    }
    if (obj->CompareTag("obstacle") && onlyOnce) {
        if (game::BallPile* pile = game::BallPile::Current()) pile->LoseOneBall();
        // Spent even when no pile answers; coins return earlier and never use it up.
        onlyOnce = false;
    }
}
