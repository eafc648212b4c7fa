/*
 * Builds a complete WAV file in memory, then writes it out in one go. Encode lays down a 44-byte
 * header followed by the samples as 16-bit values; Write encodes first and only then opens the
 * file, replacing what was there. The header's sizes and rates are computed from the clip and
 * match what WavReader checks.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
// WAV numbers go low byte first, whatever the machine's own byte order.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
}  // namespace

std::vector<uint8_t> WavWriter::Encode(const AudioClip& clip) {
    BV_ASSERT(clip.channels == 1 || clip.channels == 2, "WAV clips are mono or stereo");
    BV_ASSERT(clip.sampleRate > 0, "a clip needs a positive sample rate");
    const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    const uint16_t blockAlign = uint16_t(clip.channels * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // data.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, uint16_t(clip.channels));
    Put32(b, uint32_t(clip.sampleRate));
    Put32(b, uint32_t(clip.sampleRate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : clip.samples) {
        // A NaN or infinite sample is written as silence.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps 1.0 in range; -1.0 becomes -32767 and 0.5 becomes 16384.
        const long v = std::lround(c * 32767.0f);
        Put16(b, uint16_t(int16_t(v)));
    }
    return b;
}

bool WavWriter::Write(const std::string& path, const AudioClip& clip) {
    const std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        Debug::Log("WavWriter: cannot write '" + path + "' (" + std::strerror(errno) +
                   "); check that its folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace engine
