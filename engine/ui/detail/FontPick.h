// Internal to engine/ui: which atlas font draws a text of a given pixel size.
#pragma once

#include "engine/ui/UiTypes.h"

struct ImFont;

namespace engine::Fonts::detail {
// The loaded font of this style best suited to `pixelSize` (the smallest at least ~90% of
// it, else the largest); nullptr when our fonts are not in the atlas.
ImFont* Pick(FontStyle style, float pixelSize);
}  // namespace engine::Fonts::detail
