// An image widget: a vector shape (solid or rounded rectangle, circle, or one of the game's
// icons) drawn in a colour inside its RectTransform's rect, optionally filled only in part
// (a progress bar, a radial timer). No bitmap assets: every sprite is drawn procedurally.
//
// With a live `texture` (a rendered preview, engine/render/PreviewRenderer.h) the image shows
// the texture instead, in the shape of its sprite (rounded by cornerRadius, or an ellipse for
// Circle), fitted to the texture's aspect when preserveAspect, faded by color's alpha and the
// tints of its parents; its shadow and outline follow that shape. An empty or stale handle
// (headless runs, no renderer) shows the plain sprite in `color`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextureHandle.h"

namespace engine {

enum class Sprite {
    Solid,        // the rect, with cornerRadius rounding when above 0
    RoundedRect,  // the rect with cornerRadius (a pill when the radius reaches half the height)
    Circle,       // the ellipse inscribed in the rect
    Coin,         // a gold coin with a rim and a highlight (drawn in its own colours; color tints)
    Lock,         // a padlock
    Star,         // a five-pointed star
    Check,        // a bold check mark
    Heart,        // a heart (lives)
    Play,         // a right-pointing triangle
    Gear,         // a cog (settings)
    Cross,        // an X (close)
};

enum class ImageType { Simple, Filled };

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Horizontal: Left / Right. Vertical: Bottom / Top. Radial360: Top / Right / Bottom / Left
// (where the sweep starts).
enum class FillOrigin { Left, Right, Bottom, Top };

class Image final : public Component {
public:
    Color color = Color::White();
    Sprite sprite = Sprite::Solid;
    float cornerRadius = 0.0f;  // canvas units
    TextureHandle texture;      // shown in place of the sprite while live

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // radial fill only

    // Icons keep a square shape centred in the rect instead of stretching.
    bool preserveAspect = true;

    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.28f};
    Vec2 shadowOffset{0.0f, -8.0f};  // canvas units, y up
    float shadowSoftness = 6.0f;     // canvas units of blur-like spread

    bool outline = false;
    Color outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float outlineWidth = 4.0f;  // canvas units, drawn inside-out around the shape

    // Blocks presses to UI below it (the press still reaches the world).
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
