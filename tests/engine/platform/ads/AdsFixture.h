// A world that runs the simulated ad network (input, UI and ad systems), and a recorder that
// writes every notification of a rewarded ad as a short line, in the order it arrived.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdSystem.h"
#include "engine/platform/ads/RewardedAd.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace adstest {

using Lines = std::vector<std::string>;

// "loaded", "failed to load: no fill", "opening #1", "failed to show #2: not ready",
// "reward 10 coins #1", "closed #1".
struct Recorder {
    Lines lines;

    void Attach(engine::RewardedAd& ad) {
        ad.onAdLoaded.Add([this](engine::RewardedAd&, const engine::AdEventArgs&) { lines.push_back("loaded"); });
        ad.onAdFailedToLoad.Add([this](engine::RewardedAd&, const engine::AdErrorEventArgs& e) {
            lines.push_back(std::string("failed to load: ") + engine::AdErrorName(e.code));
        });
        ad.onAdOpening.Add([this](engine::RewardedAd&, const engine::AdEventArgs& e) {
            lines.push_back("opening #" + std::to_string(e.impression));
        });
        ad.onAdFailedToShow.Add([this](engine::RewardedAd&, const engine::AdErrorEventArgs& e) {
            lines.push_back("failed to show #" + std::to_string(e.impression) + ": " + engine::AdErrorName(e.code));
        });
        ad.onUserEarnedReward.Add([this](engine::RewardedAd&, const engine::Reward& r) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%g", r.amount);
            lines.push_back(std::string("reward ") + amount + " " + r.type + " #" + std::to_string(r.impression));
        });
        ad.onAdClosed.Add([this](engine::RewardedAd&, const engine::AdEventArgs& e) {
            lines.push_back("closed #" + std::to_string(e.impression));
        });
    }
    Lines Take() {
        Lines out;
        out.swap(lines);
        return out;
    }
};

class AdsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::AdNetwork::Reset();
        world.AddSystem(&input);
        world.AddSystem(&ui);
        world.AddSystem(&ads);
    }
    void TearDown() override {
        engine::AdNetwork::Reset();
        engine::Input::Reset();
    }

    void Seconds(double s) { world.AdvanceSeconds(s, 60.0); }
    void Frames(int n) { world.Advance(n, 60.0); }

    // Loads `ad` and runs the frames until its load has been answered.
    void LoadNow(engine::RewardedAd& ad) {
        ad.LoadAd({});
        Seconds(engine::AdNetwork::Settings().loadSeconds + 0.05);
    }

    // A press and release at the centre of the active button bound to `handler`.
    bool Press(const std::string& handler) {
        engine::UISystem::Layout();
        engine::Button* b = engine::UISystem::FindButton(handler);
        if (!b) return false;
        const engine::Vec2 p = b->GetComponent<engine::RectTransform>()->ScreenRect().center();
        Tap(p);
        return true;
    }
    void Tap(engine::Vec2 p) {
        engine::Input::Push({engine::InputEventType::PointerMove, p, {}});
        engine::Input::Push({engine::InputEventType::PointerDown, p, {}});
        Frames(1);
        engine::Input::Push({engine::InputEventType::PointerUp, p, {}});
        Frames(1);
    }

    // Systems outlive the world: its teardown still calls them.
    engine::InputSystem input;
    engine::UISystem ui;
    engine::AdSystem ads;
    engine::World world;
};

}  // namespace adstest
