// Internal to the audio module: the state Sfx, AudioListener and Audio share.
#pragma once

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sfx.h"

#include <cstdint>
#include <deque>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace engine::detail {

struct AudioState {
    static constexpr size_t PlayLogCapacity = 4096;
    static constexpr int DefaultSampleRate = 44100;

    // What a background load read, handed over whole when its future is taken.
    struct ReadClips {
        ClipLibrary library;
        std::vector<std::string> log;
    };

    Mixer mixer{DefaultSampleRate};
    // The clips. A background load (Sfx::LoadLibraryInBackground) owns its own library on its
    // worker until Library() takes it, on the main thread, waiting for the worker if it is not
    // done: so every reader sees the finished folder, as if the load had run at the call.
    ClipLibrary& Library();
    std::future<ReadClips> pendingClips;
    std::string laterFolder;  // a deferred load (LoadLibraryLater) not started yet
    float defaultVolume = 1.0f;
    float listenerVolume = 1.0f;
    bool muted = false;
    std::deque<SfxPlay> plays;
    uint64_t playCount = 0;
    std::set<std::string, std::less<>> reportedUnknown;  // names already logged as missing
    uint32_t device = 0;                                 // 0: no device open
    bool ownsSdlAudio = false;
    double pendingFrames = 0.0;  // fractional frames carried between Update calls

private:
    ClipLibrary library_;
};

// Never destroyed: a device thread still running at exit must not find its mixer freed.
AudioState& State();

}  // namespace engine::detail
