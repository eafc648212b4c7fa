/*
 * Compares the selected skin with the last one applied on each update, and dresses the model again
 * only when they differ.
 */
#include "game/characters/FatherSkinDresser.h"

#include "game/look/FatherSkins.h"
#include "game/core/StaticChecks.h"

void FatherSkinDresser::Start() { Update(); }

void FatherSkinDresser::Update() {
    const int wanted = StaticChecks::currentSelectedSkin;
    if (wanted == shown_) return;
    game::rigs::ApplyFatherSkin(gameObject(), wanted);
    shown_ = wanted;
}
