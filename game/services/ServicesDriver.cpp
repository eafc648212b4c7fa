/*
 * Reports the state of ads and reminders as JSON or plain lines, and passes scripted ad actions on
 * to the ad network. The dump reads the ad manager, the network and the overlay separately, and
 * fills in a placeholder for each one that has nothing to report, so its keys stay the same from
 * one dump to the next. DriverAdAction turns the network's yes or no into an error text, where an
 * empty string means success.
 */
#include "game/services/ServicesDriver.h"

#include "engine/platform/LocalNotifications.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/ads/AdNetwork.h"
#include "game/core/StaticChecks.h"
#include "game/services/AdManager.h"
#include "game/services/ServiceOverlay.h"

#include <cmath>
#include <ctime>
#include <ostream>

namespace game::services {

namespace {

// Keeps three decimals, so 1.23456 becomes 1.235 and dumps stay short and easy to compare.
double Rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

std::string LocalTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Stays "?" when the time cannot be converted. The usual result is 19 characters plus the
    // terminator, well within the buffer.
    char buf[32] = "?";
    if (localtime_r(&t, &tm)) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

void DumpAds(nlohmann::json& out) {
    nlohmann::json ad;
    // May be null, for instance before the start-up scene has made the manager; each read below
    // tests it and, where needed, its rewardedAd too.
    AdManager* m = AdManager::_instance();
    ad["state"] = m ? AdManager::ExchangeName(m->exchange()) : "none";
    ad["loaded"] = m && m->rewardedAd && m->rewardedAd->IsLoaded();
    ad["purpose"] = StaticChecks::rewardedVideAdsWatchPurpose;
    ad["network"] = m && m->rewardedAd ? engine::AdLoadStateName(m->rewardedAd->loadState()) : "none";
    ad["unit"] = m ? m->videoID : "";
    ad["soundOwed"] = m && m->canResetSound;
    ad["fullyWatched"] = m && m->isRewardedVideoFullyWatched;
    if (auto screen = engine::AdNetwork::OnScreen()) {
        ad["onScreen"] = {{"impression", screen->impression},
                          {"elapsed", Rounded(screen->elapsedSeconds)},
                          {"video", Rounded(screen->videoSeconds)},
                          {"closeButton", screen->closeButtonShown},
                          {"rewardEarned", screen->rewardEarned}};
    } else {
        ad["onScreen"] = nullptr;
    }
    out["ad"] = std::move(ad);

    nlohmann::json notes;
    nlohmann::json pending = nlohmann::json::array();
    // Read once, so that "inSeconds" of all the reminders counts from the same moment. A reminder
    // due at 1000 with now at 940 gives 60; one already past its time gives a negative number.
    const int64_t now = engine::WallClock::NowSeconds();
    for (const engine::LocalNotification& n : engine::LocalNotifications::Pending()) {
        pending.push_back({{"id", n.id},
                           {"title", n.title},
                           {"text", n.text},
                           {"icon", n.iconIndex},
                           {"due", n.dueSeconds},
                           {"dueLocal", LocalTime(n.dueSeconds)},
                           {"inSeconds", n.dueSeconds - now}});
    }
    notes["pending"] = std::move(pending);
    ServiceOverlay* overlay = ServiceOverlay::_instance();
    if (overlay && overlay->bannerShown()) {
        notes["banner"] = {{"title", overlay->bannerTitle()}, {"text", overlay->bannerText()}};
    } else {
        notes["banner"] = nullptr;
    }
    // Both branches are wrapped as JSON because the conditional needs a common type; a plain
    // nullptr would not mix with the string.
    notes["toast"] = overlay && overlay->toastShown() ? nlohmann::json(overlay->toastText()) : nlohmann::json(nullptr);
    out["notifications"] = std::move(notes);
}

std::string DriverAdAction(const std::string& action) {
    bool acted = false;
    if (action == "watch") {
        acted = engine::AdNetwork::WatchToEndAndClose();
    } else if (action == "close") {
        acted = engine::AdNetwork::CloseOnScreen();
    } else if (action == "fail") {
        acted = engine::AdNetwork::FailOnScreen();
    } else {
        // Returned before the result is looked at, so a misspelt action is not reported as a
        // missing ad.
        return "unknown ad action '" + action + "': use watch, close or fail";
    }
    return acted ? "" : "no ad is on screen";
}

void PrintPendingNotifications(std::ostream& out) {
    const std::vector<std::string> lines = engine::LocalNotifications::ListPending();
    if (lines.empty()) {
        out << "no reminder notification is pending\n";
        return;
    }
    for (const std::string& line : lines) out << line << "\n";
}

}  // namespace game::services
