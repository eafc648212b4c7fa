/*
 * Load and Show start work in one shared State, Advance moves it on by the frame's time, and
 * results are queued as Notes instead of calling handlers directly. DeliverNotifications later
 * takes that queue, and Deliver and Run turn a note back into an event on its ad, looked up by id
 * so that an unregistered ad is skipped. At most one Session is on screen. EndSession takes it off
 * with a closing or failure note, while Unregister and Reset drop it without one.
 */
#include "engine/platform/ads/AdNetwork.h"

#include "engine/core/Log.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/platform/ads/RewardedAd.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace {

enum class NoteKind { Initialized, Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };

// The kind decides which payload is filled: plain for Loaded, Opening and Closed, error for the
// two failures, reward for EarnedReward, initialized for Initialized. An Initialized note keeps
// adId 0, which no ad has because ids start at 1.
struct Note {
    NoteKind kind = NoteKind::Loaded;
    uint64_t adId = 0;
    AdEventArgs plain;
    AdErrorEventArgs error;
    Reward reward;
    std::function<void()> initialized;
};

struct Session {
    uint64_t adId = 0;
    uint64_t impression = 0;
    std::string adUnitId;
    double elapsed = 0.0;
    double videoSeconds = 5.0;
    double closeButtonAfter = 3.0;
    bool rewardEarned = false;
    bool rewardHeld = false;  // earned, but told of only after the close
    AdOverlay overlay;
};

struct State {
    AdNetworkSettings settings;
    std::map<uint64_t, RewardedAd*> ads;
    // Reset does not put this back, so an old note cannot reach a newer ad through a reused id.
    uint64_t nextAdId = 1;
    uint64_t impressions = 0;
    std::deque<Note> queue;
    // Notifications the network sends later: seconds left, then the note.
    std::vector<std::pair<double, Note>> later;
    std::unique_ptr<Session> session;
    bool initialized = false;
    uint64_t generation = 0;  // bumped by Reset: a delivery under way stops
    bool delivering = false;
};

State& state() {
    static State s;
    return s;
}

constexpr double kEpsilon = 1e-9;

std::string Seconds(double s) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::round(s * 100.0) / 100.0);
    return ec == std::errc() ? std::string(buf, end) + " s" : std::string("? s");
}

std::string Tag(uint64_t impression) { return "rewarded ad #" + std::to_string(impression); }

RewardedAd* Find(uint64_t adId) {
    auto it = state().ads.find(adId);
    return it == state().ads.end() ? nullptr : it->second;
}

void Queue(Note n) { state().queue.push_back(std::move(n)); }

void QueuePlain(NoteKind kind, uint64_t adId, uint64_t impression) {
    Note n;
    n.kind = kind;
    n.adId = adId;
    n.plain.impression = impression;
    Queue(std::move(n));
}

void QueueError(NoteKind kind, uint64_t adId, uint64_t impression, AdError code, std::string message) {
    Note n;
    n.kind = kind;
    n.adId = adId;
    n.error = {impression, code, std::move(message)};
    Queue(std::move(n));
}

AdOnScreen Describe(const Session& s) {
    AdOnScreen a;
    a.impression = s.impression;
    a.adId = s.adId;
    a.adUnitId = s.adUnitId;
    a.elapsedSeconds = s.elapsed;
    a.videoSeconds = s.videoSeconds;
    a.rewardEarned = s.rewardEarned;
    // An earned reward brings up the button even when its delay is longer than the video, for
    // example 8 seconds against 5.
    a.closeButtonShown = s.rewardEarned || s.elapsed + kEpsilon >= s.closeButtonAfter;
    return a;
}

Note RewardNote(const Session& s) {
    Note n;
    n.kind = NoteKind::EarnedReward;
    n.adId = s.adId;
    // Amount and type are read here, so for a held reward they are fixed at the close, not when
    // the delayed note is delivered.
    n.reward = {s.impression, state().settings.rewardAmount, state().settings.rewardType};
    return n;
}

void EarnReward(Session& s) {
    // Advance may already have earned the reward when WatchToEndAndClose calls this; the check
    // keeps one show to one reward.
    if (s.rewardEarned) return;
    s.rewardEarned = true;
    s.elapsed = std::max(s.elapsed, s.videoSeconds);
    // A negative setting queues the reward now, ahead of the Closed note that EndSession adds
    // later. From 0 up it is just marked as held, and EndSession sends it after the close.
    if (state().settings.rewardAfterCloseSeconds >= 0.0) {
        s.rewardHeld = true;
        Debug::Log("ads: " + Tag(s.impression) + " played to its end; the reward will be told after the close");
        return;
    }
    Queue(RewardNote(s));
    Debug::Log("ads: " + Tag(s.impression) + " played to its end; reward earned");
}

void EndSession(bool failed) {
    State& st = state();
    if (!st.session) return;
    // Moving the session out first makes OnScreen empty for the rest of this function, while the
    // local pointer keeps the data alive for the notes and the log. The session is destroyed on
    // return, so a caller must not use a reference to it afterwards.
    std::unique_ptr<Session> s = std::move(st.session);
    if (failed) {
        QueueError(NoteKind::FailedToShow, s->adId, s->impression, AdError::VideoFailed,
                   "the video stopped before its end");
        Debug::Log("ads: " + Tag(s->impression) + " failed while playing, " + Seconds(s->elapsed) + " in");
    } else {
        QueuePlain(NoteKind::Closed, s->adId, s->impression);
        Debug::Log("ads: " + Tag(s->impression) + " closed after " + Seconds(s->elapsed) +
                   (s->rewardEarned ? " (reward earned)" : " (before its end: no reward)"));
        if (s->rewardHeld) {
            const double after = std::max(0.0, st.settings.rewardAfterCloseSeconds);
            // With no delay the reward goes right behind the Closed note in the same queue; a
            // delay such as 0.25 parks it in later for Advance to count down.
            if (after <= kEpsilon) {
                Queue(RewardNote(*s));
            } else {
                st.later.emplace_back(after, RewardNote(*s));
            }
            Debug::Log("ads: the reward of " + Tag(s->impression) + " follows its close by " + Seconds(after));
        }
    }
    s->overlay.Close();
}

template <class Args>
void Run(uint64_t adId, AdEvent<Args> RewardedAd::*event, const Args& args) {
    RewardedAd* ad = Find(adId);
    if (!ad) return;
    const uint64_t generation = state().generation;
    // The snapshot is taken once, so a handler added during the event waits for the next one, and
    // a handler removed by an earlier one still runs this time.
    for (auto& handler : (ad->*event).Snapshot()) {
        // A handler may have dropped the ad, or reset the network.
        RewardedAd* live = Find(adId);
        if (!live || state().generation != generation) return;
        if (handler) handler(*live, args);
    }
}

void Deliver(Note& n) {
    switch (n.kind) {
        case NoteKind::Initialized:
            // Set before the callback, so code inside it already sees Initialized() return true.
            // Queuing the initialization does not set it.
            state().initialized = true;
            if (n.initialized) n.initialized();
            break;
        case NoteKind::Loaded: Run(n.adId, &RewardedAd::onAdLoaded, n.plain); break;
        case NoteKind::FailedToLoad: Run(n.adId, &RewardedAd::onAdFailedToLoad, n.error); break;
        case NoteKind::Opening: Run(n.adId, &RewardedAd::onAdOpening, n.plain); break;
        case NoteKind::FailedToShow: Run(n.adId, &RewardedAd::onAdFailedToShow, n.error); break;
        case NoteKind::EarnedReward: Run(n.adId, &RewardedAd::onUserEarnedReward, n.reward); break;
        case NoteKind::Closed: Run(n.adId, &RewardedAd::onAdClosed, n.plain); break;
    }
}

bool IsDigits(std::string_view s, size_t count) {
    if (s.size() != count) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const char* AdErrorName(AdError error) {
    switch (error) {
        case AdError::InvalidRequest: return "invalid request";
        case AdError::NoFill: return "no fill";
        case AdError::NotReady: return "not ready";
        case AdError::AlreadyShowing: return "already showing";
        case AdError::VideoFailed: return "video failed";
    }
    return "?";
}

bool AdNetwork::IsValidUnitId(std::string_view id) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // substr clamps its length, so an id shorter than the prefix compares unequal instead of
    // throwing, and the cut below stays in range.
    if (id.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = id.substr(prefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    return IsDigits(rest.substr(0, slash), 16) && IsDigits(rest.substr(slash + 1), 10);
}

AdNetworkSettings& AdNetwork::Settings() { return state().settings; }

void AdNetwork::Register(RewardedAd* ad) {
    State& s = state();
    ad->id_ = s.nextAdId++;
    s.ads[ad->id_] = ad;
}

void AdNetwork::Unregister(RewardedAd* ad) {
    State& s = state();
    s.ads.erase(ad->id_);
    // Notes already moved into a delivery batch are out of reach here; Run drops those when Find
    // no longer knows the id.
    std::erase_if(s.queue, [id = ad->id_](const Note& n) { return n.adId == id && n.kind != NoteKind::Initialized; });
    std::erase_if(s.later, [id = ad->id_](const auto& l) { return l.second.adId == id; });
    if (s.session && s.session->adId == ad->id_) {
        // The ad's owner is gone: nobody is left to hear how it ended.
        s.session->overlay.Close();
        s.session.reset();
    }
}

void AdNetwork::Load(RewardedAd& ad, const AdRequest& request) {
    (void)request;  // keywords and extras do not change what the simulated network serves
    State& s = state();
    // Both calls share one notification, and the countdown is not restarted. An ad that is already
    // Loaded does start over, and until that finishes Show reports NotReady.
    if (ad.loadState_ == AdLoadState::Loading) {
        Debug::Log("ads: a load of " + ad.adUnitId_ + " is already under way; the new request joins it");
        return;
    }
    ad.loadState_ = AdLoadState::Loading;
    ad.loadRemaining_ = std::max(0.0, s.settings.loadSeconds);
    // The outcome is decided now and told when the countdown ends, so changing failLoads during a
    // load does not affect it. The identifier is checked first, so a malformed one reports
    // InvalidRequest even with failLoads set.
    ad.loadWillFail_ = false;
    if (!IsValidUnitId(ad.adUnitId_)) {
        ad.loadWillFail_ = true;
        ad.loadErrorCode_ = int(AdError::InvalidRequest);
        ad.loadError_ = "invalid ad unit '" + ad.adUnitId_ +
                        "': a rewarded unit looks like ca-app-pub-0000000000000000/0000000000; check the unit setting";
    } else if (s.settings.failLoads) {
        ad.loadWillFail_ = true;
        ad.loadErrorCode_ = int(AdError::NoFill);
        ad.loadError_ = "no fill (failLoads is set in the ad network settings)";
    }
    Debug::Log("ads: loading a rewarded ad for " + ad.adUnitId_);
}

void AdNetwork::Show(RewardedAd& ad) {
    State& s = state();
    // Counted before the checks, so a refused show has its own number: while show 1 plays, a
    // second call becomes 2 and fails, and 1 plays on.
    const uint64_t impression = ++s.impressions;
    ad.lastImpression_ = impression;
    // Tested before the load state is touched, so a loaded ad refused here keeps its load for a
    // later show.
    if (s.session) {
        QueueError(NoteKind::FailedToShow, ad.id_, impression, AdError::AlreadyShowing,
                   s.session->adId == ad.id_ ? "this ad is already on screen" : "another ad is on screen");
        Debug::Log("ads: " + Tag(impression) + " not shown: an ad is already on screen");
        return;
    }
    if (ad.loadState_ != AdLoadState::Loaded) {
        QueueError(NoteKind::FailedToShow, ad.id_, impression, AdError::NotReady,
                   "the ad is not loaded: load it and wait for its loaded notification");
        Debug::Log("ads: " + Tag(impression) + " not shown: nothing is loaded");
        return;
    }
    // A shown ad is spent, whether or not the video plays.
    ad.loadState_ = AdLoadState::NotLoaded;
    if (s.settings.failShows) {
        QueueError(NoteKind::FailedToShow, ad.id_, impression, AdError::VideoFailed,
                   "the video could not be played (failShows is set in the ad network settings)");
        Debug::Log("ads: " + Tag(impression) + " failed to show");
        return;
    }
    auto session = std::make_unique<Session>();
    session->adId = ad.id_;
    session->impression = impression;
    session->adUnitId = ad.adUnitId_;
    session->videoSeconds = std::max(0.0, s.settings.videoSeconds);
    session->closeButtonAfter = std::max(0.0, s.settings.closeButtonAfterSeconds);
    session->overlay.Open(impression, [] { AdNetwork::CloseOnScreen(); });
    session->overlay.Present(Describe(*session));
    s.session = std::move(session);
    QueuePlain(NoteKind::Opening, ad.id_, impression);
    Debug::Log("ads: showing " + Tag(impression) + " (" + ad.adUnitId_ + ")");
}

bool AdNetwork::IsOnScreen(const RewardedAd& ad) {
    return state().session && state().session->adId == ad.id_;
}

void AdNetwork::QueueInitialization(std::function<void()> deliver) {
    Note n;
    n.kind = NoteKind::Initialized;
    n.initialized = std::move(deliver);
    Queue(std::move(n));
}

bool AdNetwork::Initialized() { return state().initialized; }

void AdNetwork::Advance(double seconds) {
    State& s = state();
    // Written this way round so that NaN becomes 0 along with negative steps.
    if (!(seconds > 0.0)) seconds = 0.0;

    // Delays run down before the video is advanced below, so a reward parked during this call
    // starts its wait with the next one. With 0.25 left and steps of 0.1, it is queued on the
    // third step.
    for (auto& [left, note] : s.later) left -= seconds;
    for (auto it = s.later.begin(); it != s.later.end();) {
        if (it->first > kEpsilon) {
            ++it;
            continue;
        }
        Queue(std::move(it->second));
        it = s.later.erase(it);
    }

    std::vector<RewardedAd*> ads;
    for (auto& [id, ad] : s.ads) ads.push_back(ad);
    for (RewardedAd* ad : ads) {
        if (ad->loadState_ != AdLoadState::Loading) continue;
        ad->loadRemaining_ -= seconds;
        // A 1.5-second load stepped by 0.5 finishes on the third call. A load of 0 seconds still
        // needs one call, so its result does not come from inside Load.
        if (ad->loadRemaining_ > kEpsilon) continue;
        if (ad->loadWillFail_) {
            ad->loadState_ = AdLoadState::NotLoaded;
            QueueError(NoteKind::FailedToLoad, ad->id_, 0, AdError(ad->loadErrorCode_), ad->loadError_);
            Debug::Log("ads: the load for " + ad->adUnitId_ + " failed: " + ad->loadError_);
        } else {
            ad->loadState_ = AdLoadState::Loaded;
            QueuePlain(NoteKind::Loaded, ad->id_, 0);
            Debug::Log("ads: a rewarded ad is loaded for " + ad->adUnitId_);
        }
    }

    if (!s.session) return;
    Session& v = *s.session;
    v.elapsed = std::min(v.elapsed + seconds, v.videoSeconds);
    const double early = s.settings.closeEarlyAfterSeconds;
    // Tested before the reward, so a long step that passes both moments still closes early: with
    // early at 2 and a 5-second video, a 10-second step ends at 2 with no reward. A value at or
    // past the video's length has no effect.
    if (!v.rewardEarned && early >= 0.0 && early < v.videoSeconds && v.elapsed + kEpsilon >= early) {
        v.elapsed = early;
        EndSession(false);
        return;
    }
    // Reaching the end does not close the ad; the session stays until something ends it, such as
    // CloseOnScreen.
    if (!v.rewardEarned && v.elapsed + kEpsilon >= v.videoSeconds) EarnReward(v);
    v.overlay.Present(Describe(v));
}

void AdNetwork::DeliverNotifications() {
    State& s = state();
    if (s.delivering) return;  // a handler that pumps a frame of its own waits for the next one
    s.delivering = true;
    std::deque<Note> batch;
    // The swap leaves an empty queue for notes added by handlers, so a handler that loads or shows
    // again cannot prolong this loop.
    batch.swap(s.queue);
    const uint64_t generation = s.generation;
    for (Note& n : batch) {
        // Reset clears the queue but cannot reach this local batch, so the changed generation is
        // what discards the remaining notes.
        if (s.generation != generation) break;
        Deliver(n);
    }
    s.delivering = false;
}

size_t AdNetwork::QueuedNotifications() { return state().queue.size(); }

std::optional<AdOnScreen> AdNetwork::OnScreen() {
    if (!state().session) return std::nullopt;
    return Describe(*state().session);
}

bool AdNetwork::WatchToEndAndClose() {
    State& s = state();
    if (!s.session) return false;
    EarnReward(*s.session);
    s.session->overlay.Present(Describe(*s.session));
    EndSession(false);
    return true;
}

bool AdNetwork::CloseOnScreen() {
    if (!state().session) return false;
    EndSession(false);
    return true;
}

bool AdNetwork::FailOnScreen() {
    if (!state().session) return false;
    EndSession(true);
    return true;
}

uint64_t AdNetwork::ImpressionCount() { return state().impressions; }

void AdNetwork::Reset() {
    State& s = state();
    s.settings = AdNetworkSettings{};
    s.queue.clear();
    s.later.clear();
    if (s.session) s.session->overlay.Close();
    s.session.reset();
    s.initialized = false;
    s.impressions = 0;
    ++s.generation;
    // A load under way is dropped here with no notification, since Advance skips ads that are not
    // Loading.
    for (auto& [id, ad] : s.ads) ad->loadState_ = AdLoadState::NotLoaded;
}

}  // namespace engine
