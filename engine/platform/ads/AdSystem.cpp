/*
 * Moves the ad network on by the frame's unscaled time, then delivers what is queued, including
 * anything that step added.
 */
#include "engine/platform/ads/AdSystem.h"

#include "engine/platform/ads/AdNetwork.h"

namespace engine {

void AdSystem::OnFrameStart() {
    AdNetwork::Advance(World::Current().unscaledDeltaTime());
    AdNetwork::DeliverNotifications();
}

}  // namespace engine
