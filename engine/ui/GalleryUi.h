// The UI part of the gallery scene: a canvas showing every widget in the game's look (outlined
// and gradient texts, horizontal and radial fills at several amounts, rounded panels, icons,
// and buttons that play a sound through `playSound(clipName)`).
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace engine::ui {

// Builds the canvas into the current world and returns its root object.
GameObject* BuildGalleryUi(std::function<void(const std::string&)> playSound = {});

}  // namespace engine::ui
