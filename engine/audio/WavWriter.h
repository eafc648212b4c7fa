// Writes 16-bit PCM RIFF/WAVE files: the sound tool's output format and the one WavReader reads.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace WavWriter {
// Samples are clamped to [-1, 1] and rounded to 16 bits.
std::vector<uint8_t> Encode(const AudioClip& clip);
// Returns false (and logs the path and the reason) when the file cannot be written.
bool Write(const std::string& path, const AudioClip& clip);
}  // namespace WavWriter

}  // namespace engine
