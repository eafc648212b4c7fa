/*
 * Hands initialisation to AdNetwork's queue, wrapped so that the caller's completion receives a
 * ready status.
 */
#include "engine/platform/ads/MobileAds.h"

#include "engine/platform/ads/AdNetwork.h"

namespace engine {

void MobileAds::Initialize(Completion onComplete) {
    // The action owns the completion because it runs after Initialize has returned; an empty one
    // is skipped.
    AdNetwork::QueueInitialization([done = std::move(onComplete)] {
        InitializationStatus status;
        status.ready = true;
        status.description = "simulated ad network ready";
        if (done) done(status);
    });
}

bool MobileAds::IsInitialized() { return AdNetwork::Initialized(); }

}  // namespace engine
