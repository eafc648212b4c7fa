// The shared materials the character and prop rigs are painted with. Each colour is one
// shared Material for the whole run, so every kid's shoes (say) draw in one instanced batch.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <string_view>

namespace game::rigs {

// A shared, lit, matt material of this colour, made on first use and kept. `name` keys the
// cache: the same name always gives the same material.
engine::MaterialRef Paint(std::string_view name, engine::Color color, float specular = 0.12f);
// Glossy (eyes, helmets, guns).
engine::MaterialRef Gloss(std::string_view name, engine::Color color);
// Glows by itself (lamps, danger stripes).
engine::MaterialRef Glow(std::string_view name, engine::Color color, float strength = 1.0f);

// The recurring ones.
namespace Palette {
engine::MaterialRef Eye();         // near-black, glossy
engine::MaterialRef EyeShine();    // the white glint in an eye
engine::MaterialRef Cheek();       // soft pink blush
engine::MaterialRef Mouth();       // dark cherry
engine::MaterialRef Skin(int tone);  // 0..4, light to deep
engine::MaterialRef Hair(int shade); // 0 black, 1 dark brown, 2 chestnut, 3 ginger, 4 blond, 5 grey
engine::MaterialRef Metal();       // gun-metal grey
}  // namespace Palette

}  // namespace game::rigs
