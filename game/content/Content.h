// Everything the game's content registers before a scene is built: the character rigs and
// the level prefabs (with their level-file component types), the effects, the small level
// pieces, the skins. Levels themselves load on first use (game::content::Levels()), after all
// of this, so level files can name any of these templates.
#pragma once

#include <string>

namespace game::content {

// The skins on offer: "skin.0" .. "skin.14", each the father's rig dressed in that skin.
inline constexpr int kSkinTemplates = 15;
std::string SkinTemplateName(int index);

// Registers every template and component type of the game's content. Safe to call again.
void RegisterGameContent();

}  // namespace game::content
