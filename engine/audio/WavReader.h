// Reads sound clips from RIFF/WAVE files: 16-bit PCM, mono or stereo, any rate. Every header
// field is checked before it is used; a bad file yields an error text, never a crash.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct WavResult {
    std::optional<AudioClip> clip;  // set on success
    std::string error;              // why the file was refused (no path: the caller adds it)

    bool ok() const { return clip.has_value(); }
};

namespace WavReader {
// A whole file's bytes. `targetRate` > 0 converts the clip to that rate; 0 keeps the file's.
WavResult Parse(std::span<const uint8_t> bytes, int targetRate = 0);
// Reads and parses `path`; the clip is named after the file's stem ("sounds/BallPop.wav" ->
// "BallPop").
WavResult Read(const std::string& path, int targetRate = 0);
}  // namespace WavReader

}  // namespace engine
