#include "game/look/FatherPreview.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/PreviewRenderer.h"
#include "game/look/FatherSkins.h"
#include "game/look/Rigs.h"
#include "game/look/SharedLook.h"

#include <cstdio>

namespace game::rigs {

using namespace engine;

namespace {

// Each skin's picture wears a shirt of its own, so the list reads as fifteen outfits, not one
// purple shirt with fifteen hats. (In play the shirt is the level's colour.)
Color PreviewShirt(int skinIndex) {
    static const unsigned kShirts[kFatherSkinCount] = {0x3AA0FF, 0xE53935, 0xC98A4A, 0xFBFBFB, 0x2A3550,
                                                       0x7B2FBF, 0x3B4FCF, 0x4F7A3A, 0x202028, 0xC0392B,
                                                       0xD8C08A, 0xFF6FB5, 0x16C6B7, 0xFF9F1C, 0x8BD93A};
    return Color::Hex(kShirts[skinIndex >= 0 && skinIndex < kFatherSkinCount ? skinIndex : 0]);
}

}  // namespace

std::string FatherSkinPreviewKey(int skinIndex) {
    if (skinIndex < 0 || skinIndex >= kFatherSkinCount) skinIndex = 0;
    const Color shirt = PreviewShirt(skinIndex);
    char key[64];
    std::snprintf(key, sizeof key, "father.skin.%d.%02x%02x%02x", skinIndex, int(shirt.r * 255.0f + 0.5f),
                  int(shirt.g * 255.0f + 0.5f), int(shirt.b * 255.0f + 0.5f));
    return key;
}

TextureHandle FatherSkinPreview(int skinIndex, const FatherPreviewOptions& options) {
    PreviewSettings s;
    s.cacheKey = FatherSkinPreviewKey(skinIndex);
    s.redraw = options.redraw;
    s.width = options.width;
    s.height = options.height;
    if (!options.redraw) {
        const TextureHandle cached = PreviewRenderer::Find(s.cacheKey);
        if (!cached.empty() && cached.width == options.width && cached.height == options.height) return cached;
    }
    if (!RenderSystem::current() || !RenderSystem::current()->ready()) return {};

    // Built for the picture alone: hidden at once, so it never shows in the scene behind.
    GameObject* father = BuildFather(nullptr, game::content::ColourMaterial(PreviewShirt(skinIndex)));
    father->SetActive(false);
    father->transform()->SetPosition({0.0f, -500.0f, 0.0f});
    father->transform()->SetRotation(FromEuler(0.0f, options.yaw, 0.0f));
    ApplyFatherSkin(father, skinIndex);
    if (Animator* a = father->GetComponent<Animator>()) {
        for (int i = 0; i < 20; ++i) a->Update(1.0f / 60.0f);  // settles into the idle pose
    }
    s.viewDirection = {0.0f, -0.18f, 1.0f};  // a little from above, as the menus look down on him
    s.fieldOfView = 24.0f;
    s.padding = 0.05f;
    s.backgroundTop = options.backgroundTop;
    s.backgroundBottom = options.backgroundBottom;
    const TextureHandle t = PreviewRenderer::RenderToTexture(*father, s);
    Destroy(father);
    return t;
}

}  // namespace game::rigs
