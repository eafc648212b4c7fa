// The sound-effects player the game talks to: clips by name, one-shot plays with a volume,
// a global mute, and a log of every play request (for the scripted driver and tests).
//
// Requests are recorded whatever happens to them: while muted, at volume 0, with the listener
// at 0, for an unknown clip, with no sound device. Being silent never changes what the game
// asked for. Main thread only.
#pragma once

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A playing effect. Callers may drop it: the effect plays to its end anyway.
struct SfxHandle {
    VoiceId voice = 0;
    explicit operator bool() const { return voice != 0; }
};

// One play request, as it was made.
struct SfxPlay {
    uint64_t number = 0;  // from 1, in request order
    std::string clip;
    float volume = 0.0f;          // as requested (the mixer clamps to [0, 1])
    bool clipFound = false;       // the library had a clip of that name
    bool muted = false;           // the player was muted at the time
    float listenerVolume = 1.0f;  // the listener's gain at the time

    bool audible() const { return clipFound && !muted && volume > 0.0f && listenerVolume > 0.0f; }
};

namespace Sfx {
// The volume of a play that names none (1 until changed).
float DefaultVolume();
void SetDefaultVolume(float volume);

// Replaces the clip library with the .wav files of `folder` (BRIMVALE_SOURCE_DIR
// "/assets/sounds", or the sounds folder next to the executable). Problems are logged and
// the game goes on with whatever loaded.
ClipLibrary::LoadReport LoadLibrary(const std::string& folder);
// The same load on a worker thread, for start-up: decoding and resampling every clip takes a
// few milliseconds the first frame does not need. The first call that needs the clips (a
// play, a lookup, another load) waits for the rest of the load, if any, and its log lines.
void LoadLibraryInBackground(const std::string& folder);
// The same load kept for later, so that it does not compete with start-up for the cores:
// StartPendingLoad (start-up calls it once the first frame is done) starts it on a worker; a
// call that needs the clips before then reads them itself, at once.
void LoadLibraryLater(const std::string& folder);
void StartPendingLoad();
// Adds one clip directly (tests, generated sounds).
void AddClip(AudioClip clip);

// Plays `clip` once. An unknown name logs once per name and returns an empty handle.
SfxHandle Play(std::string_view clip, float volume = DefaultVolume());
void Stop(SfxHandle handle);
void StopAll();
bool IsPlaying(SfxHandle handle);

void ToggleMute();
void SetMuted(bool muted);
bool IsMuted();

bool HasClip(std::string_view name);
std::shared_ptr<const AudioClip> FindClip(std::string_view name);
std::vector<std::string> ClipNames();  // sorted
std::string LibraryFolder();           // the folder last loaded ("" if none)

// The play log: numbers start at 1; `PlaysSince(n)` returns the requests numbered above n
// that are still kept (the most recent few thousand).
uint64_t LastPlayNumber();
std::vector<SfxPlay> PlaysSince(uint64_t number);
}  // namespace Sfx

}  // namespace engine
