// The father in a skin as a picture for menus (skin cards, the unlock pop-up): his rig in the
// skin, standing in his idle pose, turned three-quarters to the viewer, rendered off-screen
// once and cached by skin and shirt colour. Put the handle in an Image's `texture`; headless
// (no renderer) it is empty and the Image shows its colour instead.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextureHandle.h"

#include <string>

namespace game::rigs {

struct FatherPreviewOptions {
    int width = 256;  // pixels
    int height = 256;
    float yaw = 200.0f;    // degrees; 180 faces the viewer
    bool redraw = false;   // draw again (a turning model: change yaw each frame)
    engine::Color backgroundTop = engine::Color::Clear();
    engine::Color backgroundBottom = engine::Color::Clear();
};

// The cache key of skin `skinIndex` with the current shirt colour (PlayerMaterial()).
std::string FatherSkinPreviewKey(int skinIndex);

// The picture of the father in skin `skinIndex` (0..14; others log and give skin 0's).
engine::TextureHandle FatherSkinPreview(int skinIndex, const FatherPreviewOptions& options = {});

}  // namespace game::rigs
