/*
 * At start, shows or hides each child by its index: with selectedOutfit 2 and canshowTie 1, only
 * children 2 and 4 show.
 */
#include "game/characters/SmallEnemyOutfitHandler.h"

#include "engine/core/GameObject.h"

void SmallEnemyOutfitHandler::Start() {
    const auto& children = transform()->children();
    for (size_t i = 0; i < children.size(); ++i) {
        const int index = int(i);
        bool show = false;
        if (index == selectedOutfit) {
            show = true;
        } else if (index == kTieChild) {
            show = canshowTie == 1;
        }
        children[i]->gameObject()->SetActive(show);
    }
}
