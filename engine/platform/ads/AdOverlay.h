// The full-screen rewarded video as the viewer sees it, drawn with our UI on a canvas above
// every other one: a short animated "video" (a made-up game's pitch with bouncing shapes), a
// countdown to the reward, a progress bar, a close button that appears a few seconds in, and
// an end card once the reward is earned. A full-screen backdrop takes every press, so nothing
// of the game under the ad can be tapped.
//
// Everything on it is a function of the video's elapsed time (Present), so a frame of the ad
// is the same however the time got there. The canvas survives scene loads: a reload of the
// game under the ad does not take it off the screen.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Image;
class RectTransform;
class Text;
struct AdOnScreen;

class AdOverlay {
public:
    static constexpr int kSortOrder = 30000;
    static constexpr const char* kObjectName = "RewardedAdOverlay";
    // The close button's handler name (the scripted driver can press it like any button).
    static constexpr const char* kCloseHandler = "CloseRewardedAd";

    AdOverlay() = default;
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Builds the ad in the current world; which made-up product it pitches follows from the
    // impression number. `onClose` runs when the viewer taps the close button.
    void Open(uint64_t impression, std::function<void()> onClose);
    void Present(const AdOnScreen& ad);
    void Close();

    bool isOpen() const { return bool(root_); }
    GameObject* root() const { return root_.get(); }
    // What the countdown says now ("Reward in 3", "Reward earned!").
    std::string countdownText() const;
    bool closeButtonShown() const;
    bool endCardShown() const;
    const std::string& productName() const { return productName_; }

private:
    struct Shape {
        Ref<RectTransform> rect;
        Vec2 base{0.0f}, amplitude{0.0f}, frequency{0.0f};
        float phase = 0.0f, spin = 0.0f, pulse = 0.0f;
    };

    Ref<GameObject> root_;
    std::vector<Shape> shapes_;
    Ref<Text> countdown_;
    Ref<Image> timerFill_;
    Ref<GameObject> timerCheck_;
    Ref<GameObject> closeButton_;
    Ref<GameObject> closeHint_;
    Ref<RectTransform> title_;
    Ref<RectTransform> mascot_;
    Ref<Text> tagline_;
    Ref<RectTransform> install_;
    Ref<Image> progress_;
    Ref<GameObject> endCard_;
    std::vector<std::string> taglines_;
    std::string productName_;
};

}  // namespace engine
