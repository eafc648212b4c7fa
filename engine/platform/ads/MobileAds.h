// The ads SDK as a whole: initialise it once, with an action to run when it is ready. The
// action runs on the main thread at AdSystem's next delivery, like every ad notification.
// Ads may be created and loaded before initialisation (the SDK then starts itself).
#pragma once

#include <functional>
#include <string>

namespace engine {

struct InitializationStatus {
    bool ready = true;
    std::string description;  // "simulated ad network ready"
};

class MobileAds {
public:
    MobileAds() = delete;

    using Completion = std::function<void(const InitializationStatus&)>;
    static void Initialize(Completion onComplete);
    // True once the completion of a first Initialize has been delivered.
    static bool IsInitialized();
};

}  // namespace engine
