// Builders for the game's menus: one call per panel, text, icon, bar or button, in the game's
// look (rounded shapes, drop shadows, a bold outlined display font, bright colours).
//
//   auto* canvas = ui::MakeCanvas("MenuCanvas");
//   auto* top = ui::MakePanel(canvas->transform(), "TopBar", ui::Place::Top({0, 0}, {0, 140}).StretchX(), ui::Palette::Navy);
//   ui::MakeText(top->transform(), "Title", "Level 3", ui::Place::Center({0, 0}, {400, 80}), {.fontSize = 56});
//   ui::MakeButton(canvas->transform(), "Play", "PLAY", "PlayBtnFunc", [] { ... },
//                  ui::Place::Bottom({0, 220}, {420, 140}), ui::ButtonStyle::Green());
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CornerGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine::ui {

namespace Palette {
inline constexpr Color White = Color::Hex(0xFFFFFF);
inline constexpr Color Ink = Color::Hex(0x2A1E40);        // outlines, dark text
inline constexpr Color Navy = Color::Hex(0x26305E);
inline constexpr Color Green = Color::Hex(0x3DD66B);
inline constexpr Color GreenDark = Color::Hex(0x1F9B47);
inline constexpr Color Orange = Color::Hex(0xFF9F1C);
inline constexpr Color OrangeDark = Color::Hex(0xD46A00);
inline constexpr Color Blue = Color::Hex(0x3AA0FF);
inline constexpr Color BlueDark = Color::Hex(0x1C68C8);
inline constexpr Color Pink = Color::Hex(0xFF5C93);
inline constexpr Color PinkDark = Color::Hex(0xC92F66);
inline constexpr Color Purple = Color::Hex(0x8E5CFF);
inline constexpr Color PurpleDark = Color::Hex(0x5A32C0);
inline constexpr Color Red = Color::Hex(0xFF4B4B);
inline constexpr Color RedDark = Color::Hex(0xB82323);
inline constexpr Color Gold = Color::Hex(0xFFC83D);
inline constexpr Color GoldDark = Color::Hex(0xD98E04);
inline constexpr Color Gray = Color::Hex(0xA7ADBF);
inline constexpr Color GrayDark = Color::Hex(0x6B7185);
inline constexpr Color Panel = Color::Hex(0xFFFFFF, 0.96f);
inline constexpr Color Backdrop = Color::Hex(0x140C28, 0.6f);
}  // namespace Palette

// Where a widget goes: anchors, pivot, anchored position and size (canvas units).
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};

    // Anchored to a point of the parent with the pivot on the same point of the widget, so
    // `position` is the offset from that corner or edge (positive = inwards for x from the
    // left and y from the bottom, as usual: use negative values from the top and the right).
    static Place At(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    static Place Center(Vec2 position, Vec2 size) { return At({0.5f, 0.5f}, position, size); }
    static Place Top(Vec2 position, Vec2 size) { return At({0.5f, 1.0f}, position, size); }
    static Place Bottom(Vec2 position, Vec2 size) { return At({0.5f, 0.0f}, position, size); }
    static Place Left(Vec2 position, Vec2 size) { return At({0.0f, 0.5f}, position, size); }
    static Place Right(Vec2 position, Vec2 size) { return At({1.0f, 0.5f}, position, size); }
    static Place TopLeft(Vec2 position, Vec2 size) { return At({0.0f, 1.0f}, position, size); }
    static Place TopRight(Vec2 position, Vec2 size) { return At({1.0f, 1.0f}, position, size); }
    static Place BottomLeft(Vec2 position, Vec2 size) { return At({0.0f, 0.0f}, position, size); }
    static Place BottomRight(Vec2 position, Vec2 size) { return At({1.0f, 0.0f}, position, size); }
    // Fills the parent, inset by margins.
    static Place Fill(float left = 0.0f, float right = 0.0f, float bottom = 0.0f, float top = 0.0f);
    // Stretches across the parent's width (keeps the height; size.x becomes an inset total).
    Place StretchX(float insetLeft = 0.0f, float insetRight = 0.0f) const;
    // Stretches across the parent's height.
    Place StretchY(float insetBottom = 0.0f, float insetTop = 0.0f) const;

    void ApplyTo(RectTransform* rt) const;
};

struct TextStyle {
    float fontSize = 44.0f;
    Color color = Palette::White;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Bold;
    bool outline = true;
    Color outlineColor = Palette::Ink;
    float outlineWidth = 4.0f;
    bool shadow = true;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.3f};
    Vec2 shadowOffset{0.0f, -4.0f};
    bool wordWrap = false;
    bool bestFit = false;
};

struct ButtonStyle {
    Color color = Palette::Green;
    Color shadowColor = Palette::GreenDark;  // the solid "depth" under the button
    float cornerRadius = 40.0f;
    float depth = 10.0f;                     // how far the depth shadow shows below
    bool gloss = true;                       // a lighter top half (a corner gradient)
    TextStyle label{.fontSize = 52.0f, .outlineColor = Color::Hex(0x1A5E2E)};
    Sprite icon = Sprite::Solid;             // Solid = no icon; otherwise drawn left of the label
    Color iconColor = Palette::White;

    static ButtonStyle Green();
    static ButtonStyle Orange();
    static ButtonStyle Blue();
    static ButtonStyle Pink();
    static ButtonStyle Purple();
    static ButtonStyle Red();
    static ButtonStyle Gray();
    // A round icon-only button (settings, close).
    static ButtonStyle Round(Color color, Color dark, Sprite icon);
};

// A top-level object with a Canvas and a full-screen RectTransform.
GameObject* MakeCanvas(std::string name = "Canvas", int sortOrder = 0);
// An empty UI object (a group to lay out or switch on and off together).
GameObject* MakeGroup(Transform* parent, std::string name, const Place& place);
// A rounded panel. cornerRadius 0 gives a plain rect.
Image* MakePanel(Transform* parent, std::string name, const Place& place, Color color,
                 float cornerRadius = 28.0f, bool shadow = false);
Text* MakeText(Transform* parent, std::string name, std::string text, const Place& place,
               const TextStyle& style = {});
Image* MakeImage(Transform* parent, std::string name, const Place& place, Color color,
                 Sprite sprite = Sprite::Solid);
// A square icon (coin, lock, star, check, ...) of side `size`.
Image* MakeIcon(Transform* parent, std::string name, Sprite sprite, const Place& place,
                Color color = Palette::White);
// A bar: a rounded track and a horizontally filled child image "Fill" (returned).
Image* MakeFillBar(Transform* parent, std::string name, const Place& place, Color fillColor,
                   Color trackColor = Color::Hex(0x000000, 0.25f), float fill = 1.0f);
// A coin icon followed by a number: the coin counter of every screen. Returns the number text.
Text* MakeCoinCounter(Transform* parent, std::string name, const Place& place, std::string text,
                      float fontSize = 48.0f);

Button* MakeButton(Transform* parent, std::string name, std::string label, std::string handlerName,
                   std::function<void()> handler, const Place& place, const ButtonStyle& style = {});
Button* MakeButton(Transform* parent, std::string name, std::string label, std::string handlerName,
                   int argument, std::function<void(int)> handler, const Place& place,
                   const ButtonStyle& style = {});
Button* MakeButton(Transform* parent, std::string name, std::string label, std::string handlerName,
                   std::string argument, std::function<void(const std::string&)> handler,
                   const Place& place, const ButtonStyle& style = {});
// A clipped viewport (a rounded panel of `background`, Clear for none) with a scrolling
// "Content" child anchored to its top, `contentHeight` tall and as wide as the viewport: add
// the list's entries under scroll->content.
ScrollRect* MakeScrollView(Transform* parent, std::string name, const Place& place, float contentHeight,
                           Color background = Color::Clear(), float cornerRadius = 0.0f);

// The label text a MakeButton created (child "Label"), nullptr when there is none.
Text* LabelOf(Button* button);

// The RectTransform of an object, added when missing.
RectTransform* RectOf(GameObject* go);

}  // namespace engine::ui
