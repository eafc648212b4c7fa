/*
 * Turns a Place and a style into live UI objects: each builder creates a GameObject under the
 * given parent, copies the Place into its RectTransform, then adds and fills in the Image, Text,
 * Button or ScrollRect. Larger widgets are composed from smaller ones, so a button is a face plus
 * optional icon and label children, and a bar is a panel inside a panel. Nothing is cached between
 * calls; styles and places are copied in at build time, so changing one later does not alter
 * widgets already built. Child names such as "Label" matter, because LabelOf finds the text by
 * name.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine::ui {
namespace {
// Blends towards a white that has the same alpha as c, so a translucent colour gets lighter
// without getting more opaque.
Color Lighten(Color c, float t) { return Lerp(c, Color::White().WithAlpha(c.a), t); }

GameObject* NewChild(Transform* parent, std::string name, const Place& place) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    place.ApplyTo(go->AddComponent<RectTransform>());
    return go;
}

// Copies field by field, so a field added to TextStyle has no effect on built texts until it is
// copied here too.
void ApplyTextStyle(Text* t, const TextStyle& s) {
    t->fontSize = s.fontSize;
    t->color = s.color;
    t->alignment = s.alignment;
    t->fontStyle = s.fontStyle;
    t->outline = s.outline;
    t->outlineColor = s.outlineColor;
    t->outlineWidth = s.outlineWidth;
    t->shadow = s.shadow;
    t->shadowColor = s.shadowColor;
    t->shadowOffset = s.shadowOffset;
    t->wordWrap = s.wordWrap;
    t->bestFit = s.bestFit;
}

// Sets only the three colours; depth, gloss, corner radius and font size keep the ButtonStyle
// defaults. The label outline must be replaced because its default is a dark green.
ButtonStyle Colored(Color c, Color dark, Color ink) {
    ButtonStyle s;
    s.color = c;
    s.shadowColor = dark;
    s.label.outlineColor = ink;
    return s;
}

// The look shared by every bound button: a rounded face over a solid darker "depth", a
// lighter top half, and a bold outlined label (with an optional icon on its left).
Button* BuildButton(Transform* parent, std::string name, const std::string& label, const Place& place,
                    const ButtonStyle& style) {
    GameObject* go = NewChild(parent, std::move(name), place);
    Image* face = go->AddComponent<Image>();
    face->sprite = Sprite::RoundedRect;
    face->cornerRadius = style.cornerRadius;
    face->shadow = style.depth > 0.0f;
    face->shadowColor = style.shadowColor;
    // Screen y grows upwards, so the negative offset puts the shadow below the face: depth 10
    // shows a 10-unit edge. Zero softness keeps that edge solid rather than blurred.
    face->shadowOffset = {0.0f, -style.depth};
    face->shadowSoftness = 0.0f;
    if (style.gloss) {
        // With gloss the style's colour lives in the gradient and the image itself stays white, so
        // code reading face->color gets white, not the button's colour.
        face->color = Color::White();
        auto* g = go->AddComponent<CornerGradient>();
        g->SetVertical(Lighten(style.color, 0.28f), style.color);
    } else {
        face->color = style.color;
    }
    Button* b = go->AddComponent<Button>();

    const bool hasIcon = style.icon != Sprite::Solid;
    // Icon size and label margins derive from this, so a button with an icon needs a Place with a
    // real height; after StretchY, size.y holds a negated inset total instead.
    const float h = place.size.y;
    if (hasIcon && label.empty()) {
        MakeIcon(go->transform(), "Icon", style.icon, Place::Center({0.0f, 2.0f}, Vec2(h * 0.56f)), style.iconColor);
    } else if (hasIcon) {
        // For a height of 140 the icon starts at 30.8 and is 78.4 wide, ending at 109.2; the
        // label's left margin of 112 therefore just clears it.
        MakeIcon(go->transform(), "Icon", style.icon, Place::Left({h * 0.22f, 2.0f}, Vec2(h * 0.56f)), style.iconColor);
        MakeText(go->transform(), "Label", label, Place::Fill(h * 0.8f, h * 0.2f, 0.0f, 0.0f), style.label);
    } else if (!label.empty()) {
        MakeText(go->transform(), "Label", label, Place::Fill(16.0f, 16.0f, 0.0f, 0.0f), style.label);
    }
    // Overrides whatever bestFit the style asked for. An icon-only button has no label, hence the
    // null test.
    if (Text* t = LabelOf(b)) t->bestFit = true;
    return b;
}
}  // namespace

// ---------------------------------------------------------------- Place

Place Place::At(Vec2 p, Vec2 position, Vec2 size) { return Place{p, p, p, position, size}; }

// With the anchors on the parent's corners, size is relative to the parent's, so insets make it
// negative, and the centred pivot moves by half the difference of opposite margins. Left 112 and
// right 28 give size.x -140 and position.x 42: in a parent 420 wide, that is 280 wide, from 112 to
// 392.
Place Place::Fill(float left, float right, float bottom, float top) {
    Place pl;
    pl.anchorMin = {0.0f, 0.0f};
    pl.anchorMax = {1.0f, 1.0f};
    pl.pivot = {0.5f, 0.5f};
    pl.size = {-(left + right), -(bottom + top)};
    pl.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return pl;
}

// Replaces any earlier x position and width but keeps the pivot, which the position must
// compensate for. Insets 30 and 10 with pivot 0.5 give size.x -40 and position.x 10, so in a
// parent 400 wide the widget runs from 30 to 390.
Place Place::StretchX(float insetLeft, float insetRight) const {
    Place pl = *this;
    pl.anchorMin.x = 0.0f;
    pl.anchorMax.x = 1.0f;
    pl.size.x = -(insetLeft + insetRight);
    pl.position.x = insetLeft - (insetLeft + insetRight) * pl.pivot.x;
    return pl;
}

// The same sum for y. With a top pivot of 1, insets of 20 below and 50 above give size.y -70 and
// position.y -50, which is 50 under the parent's top edge.
Place Place::StretchY(float insetBottom, float insetTop) const {
    Place pl = *this;
    pl.anchorMin.y = 0.0f;
    pl.anchorMax.y = 1.0f;
    pl.size.y = -(insetBottom + insetTop);
    pl.position.y = insetBottom - (insetBottom + insetTop) * pl.pivot.y;
    return pl;
}

void Place::ApplyTo(RectTransform* rt) const {
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
}

// ---------------------------------------------------------------- styles

ButtonStyle ButtonStyle::Green() { return Colored(Palette::Green, Palette::GreenDark, Color::Hex(0x145A2A)); }
ButtonStyle ButtonStyle::Orange() { return Colored(Palette::Orange, Palette::OrangeDark, Color::Hex(0x7A3A00)); }
ButtonStyle ButtonStyle::Blue() { return Colored(Palette::Blue, Palette::BlueDark, Color::Hex(0x0E3A78)); }
ButtonStyle ButtonStyle::Pink() { return Colored(Palette::Pink, Palette::PinkDark, Color::Hex(0x7A1238)); }
ButtonStyle ButtonStyle::Purple() { return Colored(Palette::Purple, Palette::PurpleDark, Color::Hex(0x2E1470)); }
ButtonStyle ButtonStyle::Red() { return Colored(Palette::Red, Palette::RedDark, Color::Hex(0x6E0E0E)); }
ButtonStyle ButtonStyle::Gray() { return Colored(Palette::Gray, Palette::GrayDark, Color::Hex(0x3A3F4F)); }

// Round in looks only: BuildButton centres the icon when the label passed to it is empty, and the
// Place should be square. Passing Sprite::Solid means no icon.
ButtonStyle ButtonStyle::Round(Color color, Color dark, Sprite icon) {
    ButtonStyle s = Colored(color, dark, Palette::Ink);
    s.cornerRadius = 999.0f;
    s.depth = 8.0f;
    s.icon = icon;
    return s;
}

// ---------------------------------------------------------------- builders

RectTransform* RectOf(GameObject* go) {
    if (!go) return nullptr;
    // An existing RectTransform is returned untouched, so calling this repeatedly never resets a
    // layout.
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

GameObject* MakeCanvas(std::string name, int sortOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<Canvas>()->sortOrder = sortOrder;
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
    return go;
}

GameObject* MakeGroup(Transform* parent, std::string name, const Place& place) {
    return NewChild(parent, std::move(name), place);
}

Image* MakePanel(Transform* parent, std::string name, const Place& place, Color color, float cornerRadius, bool shadow) {
    Image* img = NewChild(parent, std::move(name), place)->AddComponent<Image>();
    img->color = color;
    img->sprite = cornerRadius > 0.0f ? Sprite::RoundedRect : Sprite::Solid;
    img->cornerRadius = cornerRadius;
    img->shadow = shadow;
    // Set even when shadow is false, so a caller can switch the shadow on later and get this look.
    img->shadowOffset = {0.0f, -10.0f};
    img->shadowSoftness = 14.0f;
    img->shadowColor = {0.05f, 0.02f, 0.15f, 0.35f};
    return img;
}

Text* MakeText(Transform* parent, std::string name, std::string text, const Place& place, const TextStyle& style) {
    Text* t = NewChild(parent, std::move(name), place)->AddComponent<Text>();
    t->text = std::move(text);
    ApplyTextStyle(t, style);
    return t;
}

Image* MakeImage(Transform* parent, std::string name, const Place& place, Color color, Sprite sprite) {
    Image* img = NewChild(parent, std::move(name), place)->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

Image* MakeIcon(Transform* parent, std::string name, Sprite sprite, const Place& place, Color color) {
    Image* img = MakeImage(parent, std::move(name), place, color, sprite);
    img->preserveAspect = true;
    img->raycastTarget = false;  // icons decorate; presses go to whatever they sit on
    img->shadow = true;
    img->shadowSoftness = 0.0f;
    img->shadowOffset = {0.0f, -4.0f};
    img->shadowColor = {0.0f, 0.0f, 0.0f, 0.25f};
    return img;
}

Image* MakeFillBar(Transform* parent, std::string name, const Place& place, Color fillColor, Color trackColor, float fill) {
    // Half the height gives fully rounded ends. A vertically stretched Place has no positive
    // height to halve, so it falls back to 20.
    const float radius = place.size.y > 0.0f ? place.size.y * 0.5f : 20.0f;
    Image* track = MakePanel(parent, std::move(name), place, trackColor, radius);
    // Taking the 6-unit inset off the radius keeps both curves concentric: a 40-high track has
    // radius 20, its 28-high fill radius 14.
    Image* bar = MakePanel(track->transform(), "Fill", Place::Fill(6.0f, 6.0f, 6.0f, 6.0f), fillColor, radius - 6.0f);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->SetFillAmount(fill);
    bar->raycastTarget = false;
    auto* g = bar->gameObject()->AddComponent<CornerGradient>();
    // Replaces the fillColor MakePanel stored, since the gradient now carries it.
    bar->color = Color::White();
    g->SetVertical(Lighten(fillColor, 0.35f), fillColor);
    return bar;
}

Text* MakeCoinCounter(Transform* parent, std::string name, const Place& place, std::string text, float fontSize) {
    Image* pill = MakePanel(parent, std::move(name), place, Color::Hex(0x000000, 0.28f), place.size.y * 0.5f);
    pill->raycastTarget = false;
    const float h = place.size.y;
    // The coin deliberately overhangs the pill: at height 80 it is 92 wide and spans -12 to 80,
    // and the number starts at 92.
    MakeIcon(pill->transform(), "CoinIcon", Sprite::Coin, Place::Left({-h * 0.15f, 0.0f}, Vec2(h * 1.15f)));
    TextStyle ts;
    ts.fontSize = fontSize;
    ts.alignment = TextAnchor::MiddleLeft;
    ts.color = Palette::White;
    ts.outlineColor = Color::Hex(0x5A3A00);
    return MakeText(pill->transform(), "Count", std::move(text), Place::Fill(h * 1.15f, h * 0.3f, 0.0f, 0.0f), ts);
}

// The handler name, not the label, is what UISystem::FindButton searches for, so changing it
// affects scripted lookups.
Button* MakeButton(Transform* parent, std::string name, std::string label, std::string handlerName,
                   std::function<void()> handler, const Place& place, const ButtonStyle& style) {
    Button* b = BuildButton(parent, std::move(name), label, place, style);
    b->Bind(std::move(handlerName), std::move(handler));
    return b;
}

Button* MakeButton(Transform* parent, std::string name, std::string label, std::string handlerName, int argument,
                   std::function<void(int)> handler, const Place& place, const ButtonStyle& style) {
    Button* b = BuildButton(parent, std::move(name), label, place, style);
    b->Bind(std::move(handlerName), argument, std::move(handler));
    return b;
}

// The argument tells apart several buttons sharing one handler name, as FindButton can match on
// both.
Button* MakeButton(Transform* parent, std::string name, std::string label, std::string handlerName,
                   std::string argument, std::function<void(const std::string&)> handler, const Place& place,
                   const ButtonStyle& style) {
    Button* b = BuildButton(parent, std::move(name), label, place, style);
    b->Bind(std::move(handlerName), std::move(argument), std::move(handler));
    return b;
}

ScrollRect* MakeScrollView(Transform* parent, std::string name, const Place& place, float contentHeight,
                           Color background, float cornerRadius) {
    Image* view = MakePanel(parent, std::move(name), place, background, cornerRadius);
    // Clipping also governs input: a press outside the viewport does not reach entries scrolled
    // out of it.
    view->GetComponent<RectTransform>()->clipChildren = true;
    // The top pivot makes a later change of height extend the content downwards. Adding entries
    // does not change contentHeight here; the caller must size it to fit.
    GameObject* content = MakeGroup(view->transform(), "Content", Place::Top({0.0f, 0.0f}, {0.0f, contentHeight}).StretchX());
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    return scroll;
}

Text* LabelOf(Button* button) {
    if (!button) return nullptr;
    Transform* t = button->transform()->Find("Label");
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace engine::ui
