// The father's skins: fifteen outfits (0 is the default) that change his trousers, shoes and
// hair colour and give him hats and accessories. His shirt stays in the shared player
// material, which the level recolours.
#pragma once

#include "engine/core/GameObject.h"

namespace game::rigs {

inline constexpr int kFatherSkinCount = 15;

// Dresses a father made by "rig.father" (or BuildFather) in skin `skinIndex`, replacing the
// skin he wore. An index outside 0..14 logs a line and gives skin 0.
void ApplyFatherSkin(engine::GameObject* father, int skinIndex);
// The skin he wears (-1 for an object that is not a father rig).
int FatherSkinOf(const engine::GameObject* father);
// A short name for each skin ("classic", "cowboy", ...), for menus and logs.
const char* FatherSkinName(int skinIndex);

}  // namespace game::rigs
