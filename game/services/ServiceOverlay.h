// What the phone's services would show outside the game, drawn inside it on the desktop: a
// small toast ("Copied to clipboard" after sharing) and, when a reminder notification falls
// due while the game runs, a banner that slides down from the top for a few seconds. Its
// canvas sits above the game's menus and below a rewarded ad; it never takes a press.
//
// One lives on a canvas object created by the start-up scene and kept across scene loads.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/LocalNotifications.h"

#include <deque>
#include <string>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class ServiceOverlay : public engine::Behaviour {
public:
    static inline engine::Ref<ServiceOverlay> _mainInstance;
    static ServiceOverlay* _instance();

    static constexpr int kSortOrder = 20000;
    static constexpr float kToastSeconds = 2.0f;
    static constexpr float kBannerSeconds = 4.0f;
    // Shown when the overlay is made if the saved game cannot be written this run: the player
    // would otherwise find out at the next launch, with his progress gone.
    static constexpr const char* kProgressNotSavedText = "Progress will not be saved: the saved game cannot be written";
    static constexpr float kProgressNotSavedSeconds = 6.0f;

    void Awake() override;
    // Shows the reminders that fell due, one after another, and runs the toast's clock.
    void Update() override;

    void ShowToast(std::string text, float seconds = kToastSeconds);
    // Queued behind a banner already showing.
    void ShowBanner(const engine::LocalNotification& n);

    bool toastShown() const;
    std::string toastText() const;
    bool bannerShown() const;
    std::string bannerTitle() const;
    std::string bannerText() const;
    size_t bannersWaiting() const { return waiting_.size(); }

private:
    void Build();
    void StartBanner(const engine::LocalNotification& n);

    engine::Ref<engine::GameObject> toast_;
    engine::Ref<engine::CanvasGroup> toastFade_;
    engine::Ref<engine::Text> toastText_;
    float toastTotal_ = 0.0f, toastLeft_ = 0.0f;

    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::RectTransform> bannerRect_;
    engine::Ref<engine::Image> bannerIcon_;
    engine::Ref<engine::Text> bannerTitle_;
    engine::Ref<engine::Text> bannerText_;
    float bannerElapsed_ = 0.0f;
    std::deque<engine::LocalNotification> waiting_;
};
