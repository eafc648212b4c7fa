// The gameplay fixture with the services on top: the simulated ad network running, an
// AdManager made as the start-up scene makes it (its first ad already loaded), and clean
// platform stand-ins (opened addresses, shared texts, pending notifications, the clock).
#pragma once

#include "support/game/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdSystem.h"
#include "game/services/AdManager.h"
#include "game/services/ServicesDriver.h"
#include "game/services/ServicesSetup.h"

#include <functional>
#include <string>
#include <vector>

namespace servicestest {

using Strings = std::vector<std::string>;

inline void ResetServices() {
    engine::AdNetwork::Reset();
    engine::OpenUrl::Reset();
    engine::ShareSheet::Reset();
    engine::LocalNotifications::Reset();
    engine::WallClock::Reset();
}

struct AdsScene {
    engine::AdSystem adSystem;  // outlives the fixture's world
    testing_support::Scene s;
    uint64_t logMark = 0;

    // `network` runs on the default network settings before the manager makes its first load.
    explicit AdsScene(int level, int highest = -1, const std::function<void()>& before = {},
                      const std::function<void(engine::AdNetworkSettings&)>& network = {})
        : s(level, highest, before) {
        ResetServices();
        if (network) network(engine::AdNetwork::Settings());
        s.f.world().AddSystem(&adSystem);
        game::services::CreateAdManagerObject(true);
        s.f.Seconds(engine::AdNetwork::Settings().loadSeconds + 0.1);
        s.f.TakeSounds();
        logMark = engine::Debug::LastLineNumber();
    }
    ~AdsScene() {
        ResetServices();
        s.f.world().RemoveSystem(&adSystem);
    }

    GameplayManager& gm() { return s.gm(); }
    AdManager& ads() { return *AdManager::_instance(); }
    void Seconds(double t) { s.f.Seconds(t); }
    void Frames(int n) { s.f.Frames(n); }

    // The log lines since the last call.
    Strings TakeLog() {
        Strings out = engine::Debug::LinesSince(logMark);
        logMark = engine::Debug::LastLineNumber();
        return out;
    }
    // Only the ad manager's and the gameplay controller's ad lines.
    Strings TakeGameLog() {
        Strings out;
        for (std::string& l : TakeLog()) {
            for (const char* prefix : {"Handle", "ad Failed", "current video ad", "AdManager:"}) {
                if (l.rfind(prefix, 0) == 0) {
                    out.push_back(std::move(l));
                    break;
                }
            }
        }
        return out;
    }
    // Clicks heard since the last call; each switch of the sound toggle plays one.
    int TakeClicks() {
        int n = 0;
        for (const std::string& c : s.f.TakeSounds()) n += c == "ButtonClick";
        return n;
    }
};

}  // namespace servicestest
