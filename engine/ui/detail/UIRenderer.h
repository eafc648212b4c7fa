// Internal to engine/ui: draws the laid-out nodes and the OnGUI labels into the UI draw lists.
#pragma once

#include "engine/ui/GUI.h"
#include "engine/ui/detail/UILayout.h"

#include <string_view>
#include <vector>

namespace engine::UIRenderer {

struct Stats {
    int elements = 0;
    int vertices = 0;
};

// A drawing context exists and its frame has begun.
bool CanDraw();
Stats Draw(const std::vector<UINode>& nodes);
void DrawLabel(const Rect& pixelsTopLeft, std::string_view text, const GUIStyle& style);

}  // namespace engine::UIRenderer
