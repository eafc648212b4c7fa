// The builders of the game's two scenes (registered by game::RegisterScenes).
#pragma once

namespace game::content {

// Scene 0: the start-up screen and its Initialiser.
void BuildStartupScene();
// Scene 1: cameras, light, the level's anchors, the navigation surface, the gameplay
// controller with every field wired, the menus and their handlers, the progress bar.
void BuildGameplayScene();

}  // namespace game::content
