/*
 * Draws a toast and a notification banner over the game, on one canvas that lets presses through.
 * Awake builds both as inactive objects, and everything else works by filling in their text and
 * switching them on. Update drives it all on unscaled time: it polls for reminders that fell due,
 * fades the toast, slides the banner, and starts the next queued banner when one ends. A new toast
 * replaces the one showing, while a new banner waits its turn. Calls made before Build has run
 * show nothing.
 */
#include "game/services/ServiceOverlay.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace ui = engine::ui;
using engine::Color;
using engine::Sprite;

namespace {

// Used for both the way in and the way out, and both count towards kBannerSeconds: of 4 seconds,
// the banner stands still for 3.4.
constexpr float kSlideSeconds = 0.3f;
// The banner slides up from the bottom edge: the play screen's counters, progress bar and life
// bar are at the top, and a reminder must not hide them.
constexpr float kBannerShownY = 40.0f;
// The card is 156 high, so at -200 all of it lies below the screen's bottom edge.
constexpr float kBannerHiddenY = -200.0f;

// The plugin's six stock icons, by index: bell, clock, event, heart, message, star.
struct IconLook {
    Sprite sprite;
    Color color;
};
IconLook IconFor(int index) {
    static const IconLook looks[] = {
        // 0, every reminder the game sends: the game's own star, as on its app icon.
        {Sprite::Star, ui::Palette::Gold},     {Sprite::Circle, ui::Palette::Blue},
        {Sprite::Check, ui::Palette::Green},   {Sprite::Heart, ui::Palette::Pink},
        {Sprite::RoundedRect, ui::Palette::Purple}, {Sprite::Star, ui::Palette::Orange},
    };
    // An index outside the table falls back to entry 0 instead of reading past the array.
    return looks[index >= 0 && index < 6 ? index : 0];
}

// Eases from 0 to 1 and stays flat outside that range. Update relies on the clamp: it subtracts
// two of these curves, and each must hold its end value while the other moves.
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

ServiceOverlay* ServiceOverlay::_instance() {
    // The search runs only while the stored reference is empty, so later calls cost next to
    // nothing.
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<ServiceOverlay>(true);
    return _mainInstance.get();
}

void ServiceOverlay::Awake() {
    Build();
    // Must follow Build: ShowToast drops its message while toast_ is not set.
    if (engine::Prefs::SavingUnavailable()) ShowToast(kProgressNotSavedText, kProgressNotSavedSeconds);
}

void ServiceOverlay::Build() {
    engine::GameObject* root = gameObject();
    // A root that already has a canvas keeps its own sort order and anchors.
    if (!root->GetComponent<engine::Canvas>()) {
        root->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
        engine::RectTransform* rt = ui::RectOf(root);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
    }
    // Nothing here may take a press meant for the game.
    engine::CanvasGroup* all = root->AddComponent<engine::CanvasGroup>();
    all->blocksRaycasts = false;
    engine::Transform* top = root->transform();

    // Above PLAY (which sits at 190..350 from the bottom) and under the level's name, on two
    // lines of a readable size rather than one line shrunk to fit.
    engine::Image* pill = ui::MakePanel(top, "Toast", ui::Place::Bottom({0.0f, 470.0f}, {640.0f, 124.0f}),
                                        Color::Hex(0x140C28, 0.9f), 36.0f, true);
    pill->raycastTarget = false;
    ui::TextStyle ts;
    ts.fontSize = 34.0f;
    ts.outline = false;
    ts.wordWrap = true;
    toastText_ = ui::MakeText(pill->transform(), "Text", "", ui::Place::Fill(24.0f, 24.0f, 0.0f, 0.0f), ts);
    // The fade works on the whole pill, so the panel and its text dim together.
    toastFade_ = pill->gameObject()->AddComponent<engine::CanvasGroup>();
    toast_ = pill->gameObject();
    toast_->SetActive(false);

    // Opaque, so the play screen under it never shows through the words.
    engine::Image* card = ui::MakePanel(top, "Banner", ui::Place::Bottom({0.0f, kBannerHiddenY}, {668.0f, 156.0f}),
                                        Color::Hex(0xFFFFFF), 30.0f, true);
    card->raycastTarget = false;
    bannerRect_ = card->GetComponent<engine::RectTransform>();
    // The app icon's shape: a rounded square in the game's pink.
    engine::Image* badge = ui::MakeImage(card->transform(), "IconBack", ui::Place::Left({22.0f, 0.0f}, {100.0f, 100.0f}),
                                         ui::Palette::Pink, Sprite::RoundedRect);
    badge->cornerRadius = 24.0f;
    badge->raycastTarget = false;
    bannerIcon_ = ui::MakeIcon(badge->transform(), "Icon", Sprite::Circle, ui::Place::Center({0.0f, 0.0f}, {58.0f, 58.0f}));
    ui::TextStyle title;
    title.fontSize = 34.0f;
    title.color = ui::Palette::Ink;
    title.alignment = engine::TextAnchor::MiddleLeft;
    title.outline = false;
    title.shadow = false;
    title.bestFit = true;
    bannerTitle_ = ui::MakeText(card->transform(), "Title", "", ui::Place::Fill(146.0f, 24.0f, 78.0f, 18.0f), title);
    // The body starts as a copy of the title's style, so the left alignment, the best fit and the
    // missing outline and shadow carry over; a change to the title above reaches both.
    ui::TextStyle body = title;
    body.fontSize = 30.0f;
    body.color = ui::Palette::GrayDark;
    body.fontStyle = engine::FontStyle::Regular;
    body.wordWrap = true;
    bannerText_ = ui::MakeText(card->transform(), "Text", "", ui::Place::Fill(146.0f, 24.0f, 16.0f, 72.0f), body);
    banner_ = card->gameObject();
    banner_->SetActive(false);
}

void ServiceOverlay::Update() {
    const float dt = engine::Time::unscaledDeltaTime();

    // Several reminders can arrive in one frame: the first goes on screen and the rest join the
    // queue, in the order polled.
    for (const engine::LocalNotification& n : engine::LocalNotifications::Poll()) ShowBanner(n);

    if (toast_ && toast_->activeSelf()) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0.0f) {
            toast_->SetActive(false);
        } else if (toastFade_) {
            const float shown = toastTotal_ - toastLeft_;
            // Fades in over 0.15 seconds and out over the last 0.3; the smallest value wins. A 2
            // second toast has alpha 0.4 after 0.06 seconds, 1 in the middle, and 0.5 with 0.15
            // seconds left.
            toastFade_->alpha = std::min({1.0f, shown / 0.15f, toastLeft_ / 0.3f});
        }
    }

    if (banner_ && banner_->activeSelf()) {
        bannerElapsed_ += dt;
        const float in = SmoothStep(bannerElapsed_ / kSlideSeconds);
        // Stays 0 until 3.7 seconds, then rises to 1 at 4.0. The difference in - out therefore
        // climbs, holds at 1 and falls again: at 0.15 and at 3.85 seconds it is 0.5, which puts
        // the card at -80, halfway between -200 and 40.
        const float out = SmoothStep((bannerElapsed_ - (kBannerSeconds - kSlideSeconds)) / kSlideSeconds);
        if (bannerRect_) {
            bannerRect_->anchoredPosition.y =
                engine::Mathf::LerpUnclamped(kBannerHiddenY, kBannerShownY, in - out);
        }
        if (bannerElapsed_ >= kBannerSeconds) {
            banner_->SetActive(false);
            if (!waiting_.empty()) {
                // Copied, not referenced: pop_front destroys the front element before StartBanner
                // reads it.
                engine::LocalNotification next = waiting_.front();
                waiting_.pop_front();
                StartBanner(next);
            }
        }
    }
}

void ServiceOverlay::ShowToast(std::string text, float seconds) {
    if (!toast_) return;
    if (toastText_) toastText_->text = std::move(text);
    // The floor keeps the toast's time positive when seconds is zero or negative. The total is
    // kept beside the countdown because the fade-in needs the time already shown.
    toastTotal_ = toastLeft_ = std::max(0.1f, seconds);
    // Starts invisible, so a toast that replaces another does not flash at the old one's alpha
    // before the next Update.
    if (toastFade_) toastFade_->alpha = 0.0f;
    toast_->SetActive(true);
}

void ServiceOverlay::ShowBanner(const engine::LocalNotification& n) {
    // Without a built banner this is false, so the notification goes to StartBanner and is dropped
    // there, not queued.
    if (bannerShown()) {
        waiting_.push_back(n);
    } else {
        StartBanner(n);
    }
}

void ServiceOverlay::StartBanner(const engine::LocalNotification& n) {
    if (!banner_) return;
    if (bannerTitle_) bannerTitle_->text = n.title;
    if (bannerText_) bannerText_->text = n.text;
    if (bannerIcon_) {
        const IconLook look = IconFor(n.iconIndex);
        bannerIcon_->sprite = look.sprite;
        bannerIcon_->color = look.color;
        if (look.sprite == Sprite::RoundedRect) bannerIcon_->cornerRadius = 12.0f;
    }
    // Clock and position go back together, before the card is switched on; otherwise it would
    // appear for a moment where the last banner left it.
    bannerElapsed_ = 0.0f;
    if (bannerRect_) bannerRect_->anchoredPosition.y = kBannerHiddenY;
    banner_->SetActive(true);
}

bool ServiceOverlay::toastShown() const { return toast_ && toast_->activeSelf(); }
// The text object keeps its last words after the toast hides, so the shown state is checked first
// and a hidden toast reads as empty. The banner's getters follow the same rule.
std::string ServiceOverlay::toastText() const { return toastShown() && toastText_ ? toastText_->text : std::string(); }
bool ServiceOverlay::bannerShown() const { return banner_ && banner_->activeSelf(); }
std::string ServiceOverlay::bannerTitle() const {
    return bannerShown() && bannerTitle_ ? bannerTitle_->text : std::string();
}
std::string ServiceOverlay::bannerText() const { return bannerShown() && bannerText_ ? bannerText_->text : std::string(); }
