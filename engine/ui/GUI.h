// Immediate-mode labels for OnGUI passes. Rectangles are pixels with the origin at the TOP-left,
// as in immediate-mode GUIs. Labels are drawn over everything else when a renderer is present;
// every label of the current frame is also recorded, so headless tests can read them.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GUIStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;  // pixels; 0 = 16
    Color color = Color::White();
    FontStyle fontStyle = FontStyle::Bold;
};

struct GUILabelRecord {
    Rect rect;  // pixels, origin top-left
    std::string text;
    GUIStyle style;
};

namespace GUI {
void Label(const Rect& pixelsTopLeft, std::string_view text, const GUIStyle& style = {});
// The labels drawn in the world's latest frame (empty when that frame drew none).
const std::vector<GUILabelRecord>& LabelsThisFrame();
// Starts a new frame's record (the UI system calls it before the OnGUI pass).
void BeginFrame();
}  // namespace GUI

}  // namespace engine
