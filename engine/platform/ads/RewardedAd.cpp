/*
 * Passes each ad's calls to the static AdNetwork, which does the work and knows the ad from
 * construction to destruction.
 */
#include "engine/platform/ads/RewardedAd.h"

#include "engine/platform/ads/AdNetwork.h"

namespace engine {

const char* AdLoadStateName(AdLoadState state) {
    switch (state) {
        case AdLoadState::NotLoaded: return "not loaded";
        case AdLoadState::Loading: return "loading";
        case AdLoadState::Loaded: return "loaded";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

// The network is given this object's address, so the destructor must unregister it.
RewardedAd::RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) { AdNetwork::Register(this); }

RewardedAd::~RewardedAd() { AdNetwork::Unregister(this); }

void RewardedAd::LoadAd(const AdRequest& request) { AdNetwork::Load(*this, request); }

void RewardedAd::Show() { AdNetwork::Show(*this); }

bool RewardedAd::isShowing() const { return AdNetwork::IsOnScreen(*this); }

}  // namespace engine
