/*
 * Puts rendered skin pictures into menu images and plays the celebration when a skin is chosen or
 * unlocked. UiSkinCards compares the selected skin and unlocked count with last frame's values; a
 * change leads to Celebrate, which sets up the turn that Update then draws and calls
 * BurstConfetti. Each confetti piece moves and removes itself without further help from the menu.
 * The motion uses unscaled time, so it plays on while the game is paused.
 */
#include "game/behaviours/effects/UiSkinLook.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/look/FatherPreview.h"
#include "game/look/FatherSkins.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/progress/SkinsHandler.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

constexpr int kPreviewPixels = 256;

int UnlockedCount() {
    // Summing the flags gives the number unlocked, provided each entry is 0 or 1.
    return std::accumulate(SkinsHandler::isSkinsUnlocked.begin(), SkinsHandler::isSkinsUnlocked.end(), 0);
}

const engine::Color kConfetti[] = {engine::Color::Hex(0xFF5C8A), engine::Color::Hex(0xFFC83D), engine::Color::Hex(0x3DD66B),
                                   engine::Color::Hex(0x3AA0FF), engine::Color::Hex(0x8E5CFF), engine::Color::Hex(0xFF9F1C)};

}  // namespace

std::string SkinDisplayName(int skin) {
    std::string name = game::rigs::FatherSkinName(skin);
    // The cast matters: toupper is undefined for negative char values other than EOF.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void UiSkinCards::OnEnable() {
    Fill();
    // Taking the current selection as the baseline keeps merely opening the menu from setting off
    // a celebration.
    lastSelected_ = StaticChecks::currentSelectedSkin;
    lastUnlocked_ = -1;  // the handler rebuilds its tables as the menu opens; read them next frame
    turning_ = -1;
}

void UiSkinCards::Fill() {
    for (size_t i = 0; i < previews.size(); ++i) {
        if (engine::Image* img = previews[i].get()) {
            img->texture = game::rigs::FatherSkinPreview(int(i), {.width = kPreviewPixels, .height = kPreviewPixels});
        }
    }
}

void UiSkinCards::Update() {
    const int selected = StaticChecks::currentSelectedSkin;
    const int unlocked = UnlockedCount();
    // The first count after opening becomes the baseline, so skins already owned are not taken for
    // new purchases.
    if (lastUnlocked_ < 0) lastUnlocked_ = unlocked;
    // Compared before the old values are overwritten below. Only a rise in the count is a
    // purchase; a drop is just taken as the new baseline.
    if (selected != lastSelected_ || unlocked > lastUnlocked_) Celebrate(selected, unlocked > lastUnlocked_);
    lastSelected_ = selected;
    lastUnlocked_ = unlocked;

    if (turning_ >= 0 && size_t(turning_) < previews.size() && previews[size_t(turning_)]) {
        turnLeft_ -= engine::Time::unscaledDeltaTime();
        const float done = std::clamp(1.0f - turnLeft_ / turnSeconds, 0.0f, 1.0f);
        // One turn round, easing out, back to the pose the card rests in.
        const float ease = 1.0f - (1.0f - done) * (1.0f - done);
        // Runs from 200 to 560 degrees, the same pose one full turn later. Halfway in time, ease
        // is 0.75 and yaw 470.
        const float yaw = 200.0f + 360.0f * ease;
        const engine::TextureHandle t = game::rigs::FatherSkinPreview(
            turning_, {.width = kPreviewPixels, .height = kPreviewPixels, .yaw = yaw, .redraw = true});
        // An empty handle leaves the previous picture on the card.
        if (!t.empty()) previews[size_t(turning_)]->texture = t;
        if (turnLeft_ <= 0.0f) turning_ = -1;
    }
}

void UiSkinCards::Celebrate(int skin, bool bought) {
    ++celebrations_;
    if (bought) SoundsAndSfxHandler::SkinUnlockSFXPlay();
    // Set before the checks below, so the sound and the turn do not depend on a confetti layer
    // being linked.
    turning_ = skin;
    turnLeft_ = turnSeconds;
    if (skin < 0 || size_t(skin) >= previews.size() || !previews[size_t(skin)] || !confettiParent) return;
    // Confetti from the card's picture, in the confetti layer's own units.
    auto* layer = confettiParent->GetComponent<engine::RectTransform>();
    auto* card = previews[size_t(skin)]->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = layer ? layer->canvas() : nullptr;
    if (!layer || !card || !canvas || canvas->scaleFactor() <= 0.0f) return;
    const engine::Rect l = layer->ScreenRect();
    const engine::Vec2 c = card->ScreenRect().center();
    // Screen pixels from the layer's corner become canvas units: 500 pixels at scale 2 is 250.
    // BurstConfetti anchors its pieces at that same corner.
    BurstConfetti(confettiParent->transform(), (c - engine::Vec2(l.x, l.y)) / canvas->scaleFactor());
}

void UiUnlockedSkinCard::OnEnable() {
    SkinsHandler* h = SkinsHandler::_instance();
    // Without a handler the card falls back to skin 0.
    const int skin = h ? h->currentAutoUnlockSkinNumer : 0;
    if (name) name->text = SkinDisplayName(skin);
    if (preview) preview->texture = game::rigs::FatherSkinPreview(skin, {.width = 320, .height = 320});
}

void UiConfettiPiece::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    age_ += dt;
    velocity.y -= 1400.0f * dt;
    auto* rt = GetComponent<engine::RectTransform>();
    if (rt) rt->anchoredPosition += velocity * dt;
    transform()->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, transform()->localEulerAngles().z + spin * dt));
    // Fades over the last 40% of the life: with a lifetime of 1.2 the alpha stays 1 until 0.72 s,
    // then reaches 0 at 1.2 s.
    if (auto* g = GetComponent<engine::CanvasGroup>()) g->alpha = std::clamp((lifetime - age_) / (lifetime * 0.4f), 0.0f, 1.0f);
    if (age_ >= lifetime) engine::Destroy(gameObject());
}

void BurstConfetti(engine::Transform* parent, engine::Vec2 centre, int pieces) {
    if (!parent) return;
    for (int i = 0; i < pieces; ++i) {
        engine::ui::Place at;
        // Both anchors at the parent's lower-left corner make `centre` an offset from there.
        at.anchorMin = at.anchorMax = {0.0f, 0.0f};
        at.position = centre;
        at.size = engine::Vec2(engine::Random::Range(10.0f, 18.0f), engine::Random::Range(16.0f, 26.0f));
        // Colours go round in order, so with six of them the seventh piece repeats the first.
        engine::Image* piece = engine::ui::MakeImage(parent, "Confetti", at, kConfetti[size_t(i) % std::size(kConfetti)],
                                                     engine::Sprite::RoundedRect);
        piece->cornerRadius = 3.0f;
        // Flying pieces must not catch taps meant for the cards beneath them.
        piece->raycastTarget = false;
        // UiConfettiPiece fades through this group; without it the piece would vanish abruptly.
        piece->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* fly = piece->gameObject()->AddComponent<UiConfettiPiece>();
        // 20 to 160 degrees is a fan that opens upwards, so every piece starts by rising before
        // its fall.
        const float angle = engine::Random::Range(20.0f, 160.0f) * engine::Mathf::Deg2Rad;
        const float speed = engine::Random::Range(520.0f, 980.0f);
        fly->velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * speed;
        fly->spin = engine::Random::Range(-540.0f, 540.0f);
        fly->lifetime = engine::Random::Range(0.9f, 1.4f);
    }
}
