// A text widget: a string drawn in the display font inside its RectTransform's rect.
// Sizes are canvas units (a 40-unit text is 40 pixels tall on a 720x1280 screen).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

#include <string>

namespace engine {

class Text final : public Component {
public:
    std::string text;
    float fontSize = 40.0f;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Bold;
    // Lines longer than the rect break at spaces (explicit "\n" always breaks).
    bool wordWrap = false;
    // Shrinks the font (never grows it) so the text fits the rect.
    bool bestFit = false;
    float lineSpacing = 1.0f;

    // The bold outline of the game's look, drawn around every glyph.
    bool outline = false;
    Color outlineColor{0.16f, 0.12f, 0.25f, 1.0f};
    float outlineWidth = 3.0f;  // canvas units

    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vec2 shadowOffset{0.0f, -4.0f};  // canvas units, y up

    // Does a press on the text count as a press on the UI element under it (its button)?
    bool raycastTarget = false;

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
