// Renders an object tree (a character in an outfit, a prop) from its own small camera into an
// off-screen texture, for menus: skin cards, unlock pop-ups. An Image shows the result through
// its `texture` field (engine/ui/Image.h).
//
//   PreviewSettings s;
//   s.cacheKey = "father.skin.3";          // the caller names what it drew
//   s.viewDirection = {0.3f, -0.2f, -1};   // look at his front (rigs face +Z)
//   if (TextureHandle t = PreviewRenderer::Find(s.cacheKey); !t.empty()) image->texture = t;
//   else image->texture = PreviewRenderer::RenderToTexture(*father, s);
//
// - The tree is drawn once per cache key: later calls with the same key return the cached
//   texture without drawing (set `redraw` to draw again into the same texture, e.g. a model
//   turning). An empty key draws every time into a new texture; Release it when done.
// - Only the tree's MeshRenderers are drawn, with their world transforms. The root's own active
//   flag is ignored, so a tree built for the preview can be deactivated at once and never shows
//   in the main scene; inactive children, disabled renderers and objects being destroyed are
//   skipped.
// - The camera frames the tree's bounds (or takes the fixed pose given); the light, ambient
//   and background are the settings' own: the level's sun, fog and shadow map are not used
//   and nothing of the main frame (framebuffer, viewport, GL state) is changed.
// - Pixels are straight (not premultiplied) RGBA; a transparent background leaves alpha 0
//   around the figure, with soft anti-aliased edges.
// - Call it on the main thread outside the renderer's own passes (from Start, Update, a
//   button handler, OnGUI). Without a window and a ready RenderSystem (headless runs) it draws
//   nothing and returns an empty handle: the Image then shows its colour.
// - Textures belong to the RenderSystem: they are released with it, and their handles go stale.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureHandle.h"

#include <string>
#include <string_view>

namespace engine {

struct PreviewSettings {
    std::string cacheKey;  // empty: not cached
    bool redraw = false;   // draw again into the cached texture (same handle)
    int width = 256;
    int height = 256;

    // Camera. Framed: it looks along `viewDirection` at the centre of the tree's bounds, from
    // the distance that fits them inside the image with `padding` (a fraction of the image
    // kept clear on each side). Fixed: from `cameraPosition` toward `cameraTarget`.
    Vec3 viewDirection{0.0f, 0.0f, 1.0f};
    float fieldOfView = 30.0f;  // vertical, degrees
    float padding = 0.06f;
    bool fixedCamera = false;
    Vec3 cameraPosition{0.0f, 1.0f, -4.0f};
    Vec3 cameraTarget{0.0f, 1.0f, 0.0f};

    // Light: a sun travelling along `lightDirection` and ambient light from a sky of two
    // colours (which also tints the silhouettes' rim), as the main renderer lights a level.
    Vec3 lightDirection{-0.45f, -0.7f, 0.55f};
    Color lightColor = Color::Hex(0xFFF3E3);
    float lightIntensity = 1.05f;
    float ambient = 1.0f;
    Color skyTop = Color::Hex(0x9FD8FF);
    Color skyHorizon = Color::Hex(0xFFF0DC);
    float exposure = 1.0f;

    // Background, a vertical gradient from bottom to top; both clear (the default) leaves the
    // image transparent around the figure.
    Color backgroundTop = Color::Clear();
    Color backgroundBottom = Color::Clear();

    int samples = 4;  // multisampling of the edges (0 or 1: off)
};

class PreviewRenderer {
public:
    // Draws `root` (see above) and returns its texture; an empty handle when nothing can be
    // drawn (no renderer, no context) or the size is not positive.
    static TextureHandle RenderToTexture(GameObject& root, const PreviewSettings& settings);
    // The cached texture of `key`, or an empty handle.
    static TextureHandle Find(std::string_view key);
    // Frees the texture; its handle (and any copy of it) goes stale.
    static void Release(TextureHandle texture);
    static void Release(std::string_view key);
    static void ReleaseAll();

    // The GL texture name behind a live handle, for the UI's draw lists; 0 when the handle is
    // empty or stale.
    static uintptr_t NativeTexture(TextureHandle texture);
    // The texture's pixels (top row first, straight alpha), for tests and debugging; empty when
    // the handle is not live.
    static FrameCapture ReadPixels(TextureHandle texture);
    // How many times a tree was actually drawn (cache hits do not count).
    static int drawCount();
};

}  // namespace engine
