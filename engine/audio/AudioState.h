// Internal to the audio module: the state Sfx, AudioListener and Audio share.
#pragma once

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sfx.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>

namespace engine::detail {

struct AudioState {
    static constexpr size_t PlayLogCapacity = 4096;
    static constexpr int DefaultSampleRate = 44100;

    Mixer mixer{DefaultSampleRate};
    ClipLibrary library;
    float defaultVolume = 1.0f;
    float listenerVolume = 1.0f;
    bool muted = false;
    std::deque<SfxPlay> plays;
    uint64_t playCount = 0;
    std::set<std::string, std::less<>> reportedUnknown;  // names already logged as missing
    uint32_t device = 0;                                 // 0: no device open
    bool ownsSdlAudio = false;
    double pendingFrames = 0.0;  // fractional frames carried between Update calls
};

// Never destroyed: a device thread still running at exit must not find its mixer freed.
AudioState& State();

}  // namespace engine::detail
