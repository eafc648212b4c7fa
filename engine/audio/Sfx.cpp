#include "engine/audio/Sfx.h"

#include "engine/audio/AudioState.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::State;

namespace detail {
ClipLibrary& AudioState::Library() {
    if (pendingClips.valid()) {
        // get() leaves the future invalid, so the result is installed and its log lines printed
        // once, on the calling thread.
        ReadClips read = pendingClips.get();
        library_ = std::move(read.library);
        for (const std::string& line : read.log) Debug::Log(line);
    }
    return library_;
}
}  // namespace detail

float Sfx::DefaultVolume() { return State().defaultVolume; }

void Sfx::SetDefaultVolume(float volume) {
    // Non-finite input falls back to full volume, unlike the mixer's clamp, which turns it into 0.
    State().defaultVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

ClipLibrary::LoadReport Sfx::LoadLibrary(const std::string& folder) {
    auto& s = State();
    s.laterFolder.clear();
    s.mixer.StopAll();  // voices hold the old clips; drop them here, on this thread
    s.reportedUnknown.clear();
    return s.Library().LoadFolder(folder, s.mixer.sampleRate());
}

namespace {
// Reads the folder into a library of its own, touching nothing else of the game's: on a worker,
// or on the main thread when a deferred load is first needed.
std::future<detail::AudioState::ReadClips> ReadFolder(std::launch how, const std::string& folder, int rate) {
    return std::async(how, [folder, rate] {
        detail::AudioState::ReadClips read;
        read.library.LoadFolder(folder, rate, &read.log);
        return read;
    });
}

void ForgetClips() {
    auto& s = State();
    s.laterFolder.clear();
    s.Library().Clear();  // a load still running finishes first, and goes
    s.mixer.StopAll();
    s.reportedUnknown.clear();
}
}  // namespace

void Sfx::LoadLibraryInBackground(const std::string& folder) {
    ForgetClips();
    auto& s = State();
    s.pendingClips = ReadFolder(std::launch::async, folder, s.mixer.sampleRate());
}

void Sfx::LoadLibraryLater(const std::string& folder) {
    ForgetClips();
    auto& s = State();
    // Deferred: a call that needs the clips before StartPendingLoad reads them there and then.
    s.pendingClips = ReadFolder(std::launch::deferred, folder, s.mixer.sampleRate());
    s.laterFolder = folder;
}

void Sfx::StartPendingLoad() {
    auto& s = State();
    if (s.laterFolder.empty()) return;
    // Not needed yet (the deferred read has not run): the worker reads instead.
    if (s.pendingClips.valid()) s.pendingClips = ReadFolder(std::launch::async, s.laterFolder, s.mixer.sampleRate());
    s.laterFolder.clear();
}

void Sfx::AddClip(AudioClip clip) {
    auto& s = State();
    // The library converts only when it has a rate of its own, so the clip is resampled here
    // first.
    if (clip.sampleRate != s.mixer.sampleRate()) clip = clip.Resampled(s.mixer.sampleRate());
    s.reportedUnknown.erase(clip.name);
    // Library() collects a running load before the clip goes in; otherwise that load's result
    // would replace it.
    s.Library().Add(std::move(clip));
}

SfxHandle Sfx::Play(std::string_view clip, float volume) {
    auto& s = State();
    std::shared_ptr<const AudioClip> found = s.Library().Find(clip);

    SfxPlay play;
    play.number = ++s.playCount;
    play.clip = std::string(clip);
    play.volume = volume;
    // Must be read before found is moved into the mixer below.
    play.clipFound = found != nullptr;
    play.muted = s.muted;
    play.listenerVolume = s.listenerVolume;
    s.plays.push_back(std::move(play));
    // One entry goes in per call, so dropping one is enough to hold the limit.
    if (s.plays.size() > detail::AudioState::PlayLogCapacity) s.plays.pop_front();

    if (!found) {
        if (s.reportedUnknown.insert(std::string(clip)).second) {
            if (s.Library().folder().empty()) {
                Debug::Log("Sfx: no clip named \"" + std::string(clip) +
                           "\": no sound folder is loaded; call Sfx::LoadLibrary with the sounds folder");
            } else {
                Debug::Log("Sfx: no clip named \"" + std::string(clip) + "\" in '" + s.Library().folder() +
                           "'; add " + std::string(clip) + ".wav there (synth_sounds makes the game's clips)");
            }
        }
        return {};
    }
    // Muted or not, the voice runs: unmuting mid-clip picks it up where it would be.
    return SfxHandle{s.mixer.Start(std::move(found), volume)};
}

void Sfx::Stop(SfxHandle handle) { State().mixer.Stop(handle.voice); }
void Sfx::StopAll() { State().mixer.StopAll(); }
bool Sfx::IsPlaying(SfxHandle handle) { return State().mixer.IsPlaying(handle.voice); }

void Sfx::ToggleMute() { SetMuted(!IsMuted()); }

void Sfx::SetMuted(bool muted) {
    auto& s = State();
    // Kept here as well, so that Play can log it and IsMuted can answer without asking the mixer.
    s.muted = muted;
    s.mixer.SetMuted(muted);
}

bool Sfx::IsMuted() { return State().muted; }

bool Sfx::HasClip(std::string_view name) { return State().Library().Has(name); }
std::shared_ptr<const AudioClip> Sfx::FindClip(std::string_view name) { return State().Library().Find(name); }
std::vector<std::string> Sfx::ClipNames() { return State().Library().Names(); }
std::string Sfx::LibraryFolder() { return State().Library().folder(); }

uint64_t Sfx::LastPlayNumber() { return State().playCount; }

std::vector<SfxPlay> Sfx::PlaysSince(uint64_t number) {
    std::vector<SfxPlay> out;
    // With requests 4 to 8 kept, PlaysSince(5) returns 6, 7 and 8, in that order.
    for (const SfxPlay& p : State().plays) {
        if (p.number > number) out.push_back(p);
    }
    return out;
}

}  // namespace engine
