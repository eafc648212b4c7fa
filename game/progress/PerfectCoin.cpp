/*
 * Polls the group's children each frame: it remembers one coin's position while that coin exists,
 * then fires the effect and removes the group once no child is left.
 */
#include "game/progress/PerfectCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/PlayEvents.h"

void PerfectCoin::Awake() { perfectCoinFound = false; }

void PerfectCoin::Update() {
    engine::Transform* group = transform();
    if (!perfectCoinFound) {
        // The last child so named wins.
        for (engine::Transform* child : group->children()) {
            if (child->gameObject()->name != "perfectcoin") continue;
            // Saved early because the coin itself is gone by the time of the cheer; a group
            // without such a coin keeps the initial zero position.
            lastCoinPos = child->position();
            perfectCoinFound = true;
        }
    }
    if (group->childCount() == 0) {
        if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->Effect(lastCoinPos, "cheerupflytext");
        engine::Destroy(gameObject());
    }
}
