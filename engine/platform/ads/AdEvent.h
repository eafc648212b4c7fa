// The notifications of a rewarded ad and what each carries. Handlers are registered on the ad
// (RewardedAd::onAdLoaded.Add(...)) and always run on the main thread, from AdSystem's frame
// step, never from inside the call that caused them.
//
// Every notification of a show carries that show's impression number (1, 2, 3, ... for the
// whole run, one per Show call, failed ones included), so a listener can tell a late or
// repeated notification from a new one. Load notifications carry impression 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RewardedAd;

struct AdEventArgs {
    uint64_t impression = 0;
};

enum class AdError {
    InvalidRequest,  // the ad unit identifier is not one of the network's
    NoFill,          // the network had no ad to give
    NotReady,        // shown before a load finished, or after the loaded ad was spent
    AlreadyShowing,  // another ad is on screen
    VideoFailed,     // the video could not be played, or stopped before its end
};

const char* AdErrorName(AdError error);  // "invalid request", "no fill", ...

struct AdErrorEventArgs {
    uint64_t impression = 0;
    AdError code = AdError::NoFill;
    std::string message;
};

// The reward of a fully watched rewarded ad, as the ad unit is configured on the network.
struct Reward {
    uint64_t impression = 0;
    double amount = 0.0;
    std::string type;
};

template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(RewardedAd& sender, const Args& args)>;

    // Returns a token for Remove. Handlers run in the order they were added.
    int Add(Handler handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    // A copy, so a handler may add or remove handlers (or drop the ad) while the event runs.
    std::vector<Handler> Snapshot() const {
        std::vector<Handler> out;
        out.reserve(handlers_.size());
        for (const auto& h : handlers_) out.push_back(h.second);
        return out;
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace engine
