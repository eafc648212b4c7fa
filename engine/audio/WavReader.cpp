/*
 * Turns the bytes of a WAV file into a clip of float samples, or into a text saying why the file
 * was refused. Read checks the file's size, loads it whole and passes the bytes to Parse, then
 * names the clip. Parse checks the RIFF header and walks the chunks: ReadFormat must accept the
 * fmt chunk before the data chunk is taken. Samples are converted only after the format, data size
 * and length have passed, and resampling to the target rate comes last.
 */
#include "engine/audio/WavReader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Sound effects are small; anything past this is not one of ours and is refused before a
// huge allocation.
constexpr uint64_t kMaxFileBytes = 64ull * 1024 * 1024;
// A clip is converted to the device's rate, which can multiply it hundreds of times over (a
// 1,000 Hz file played at 384,000 Hz): its length bounds what that costs. Our longest sound
// effect lasts under 2 s.
constexpr double kMaxSeconds = 60.0;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Widened before shifting: a top byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
// Bytes outside printable ASCII become '?', so a damaged tag cannot garble the error text.
std::string TagText(const uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const char c = char(p[i]);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

WavResult Fail(std::string why) { return WavResult{std::nullopt, std::move(why)}; }

// The fmt fields Parse needs once the chunk is accepted; blockAlign is the size in bytes of one
// frame, all channels together.
struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
};

// Fills `fmt` or returns the reason the "fmt " chunk is unusable.
std::string ReadFormat(const uint8_t* p, uint32_t size, Format& fmt) {
    if (size < 16) return "its fmt chunk is " + std::to_string(size) + " bytes, at least 16 are needed";
    const uint16_t tag = U16(p);
    const uint16_t channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    const uint32_t byteRate = U32(p + 8);
    const uint16_t blockAlign = U16(p + 12);
    const uint16_t bits = U16(p + 14);
    if (tag == kFormatExtensible) {
        // WAVE_FORMAT_EXTENSIBLE is fine as long as the sub-format is plain PCM.
        static const uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // The 16 basic bytes, a 2-byte extension length and the 22-byte extension make 40.
        if (size < 40 || U16(p + 16) < 22) return "its extensible fmt chunk is too short";
        // The sub-format GUID starts at byte 24: its first two bytes hold the format code, the
        // other 14 are fixed.
        if (U16(p + 24) != kFormatPcm || std::memcmp(p + 26, kPcmGuidTail, 14) != 0)
            return "its extensible format is not PCM (only 16-bit PCM is supported)";
    } else if (tag != kFormatPcm) {
        return "its format code is " + std::to_string(tag) + ", only 1 (PCM) is supported";
    }
    if (channels != 1 && channels != 2)
        return "it has " + std::to_string(channels) + " channels, only mono or stereo is supported";
    if (bits != 16) return "it has " + std::to_string(bits) + " bits per sample, only 16 is supported";
    if (rate < uint32_t(kMinRate) || rate > uint32_t(kMaxRate))
        return "its sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinRate) +
               ".." + std::to_string(kMaxRate);
    // Two bytes per sample: 2 for mono, 4 for stereo.
    const uint32_t expectAlign = uint32_t(channels) * 2u;
    if (blockAlign != expectAlign)
        return "its block align is " + std::to_string(blockAlign) + ", expected " + std::to_string(expectAlign);
    // The product cannot overflow: the rate is already limited, so it is at most 384,000 * 4 =
    // 1,536,000.
    if (byteRate != rate * expectAlign)
        return "its byte rate is " + std::to_string(byteRate) + ", expected " + std::to_string(rate * expectAlign);
    fmt.channels = channels;
    fmt.sampleRate = rate;
    fmt.blockAlign = blockAlign;
    // An empty text means success; fmt is written only on this path.
    return {};
}

}  // namespace

WavResult WavReader::Parse(std::span<const uint8_t> bytes, int targetRate) {
    const uint64_t fileSize = bytes.size();
    if (fileSize < 12) return Fail("it is " + std::to_string(fileSize) + " bytes, too short for a WAV header");
    const uint8_t* base = bytes.data();
    if (!Tag(base, "RIFF")) return Fail("it does not start with \"RIFF\" (found \"" + TagText(base) + "\")");
    if (!Tag(base + 8, "WAVE")) return Fail("its RIFF type is \"" + TagText(base + 8) + "\", not \"WAVE\"");
    // The size field leaves out the first 8 bytes. In 64 bits the sum cannot wrap, even for a
    // field of 0xFFFFFFFF. Bytes in the file past riffEnd are ignored.
    const uint64_t riffEnd = uint64_t(U32(base + 4)) + 8;
    if (riffEnd < 12) return Fail("its RIFF size field is too small");
    if (riffEnd > fileSize)
        return Fail("it is truncated: the header announces " + std::to_string(riffEnd) + " bytes, the file has " +
                    std::to_string(fileSize));

    Format fmt;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint64_t pos = 12;
    // Needs room for a tag and a size; fewer than 8 leftover bytes end the walk.
    while (pos + 8 <= riffEnd) {
        const uint8_t* chunk = base + pos;
        const uint32_t size = U32(chunk + 4);
        const uint64_t bodyStart = pos + 8;
        if (bodyStart + size > riffEnd)
            return Fail("it is truncated: chunk \"" + TagText(chunk) + "\" announces " + std::to_string(size) +
                        " bytes, only " + std::to_string(riffEnd - bodyStart) + " remain");
        if (Tag(chunk, "fmt ")) {
            if (haveFormat) return Fail("it has two fmt chunks");
            std::string why = ReadFormat(base + bodyStart, size, fmt);
            if (!why.empty()) return Fail(why);
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) return Fail("its data chunk comes before the fmt chunk");
            data = base + bodyStart;
            dataSize = size;
            break;
        }
        // A 5-byte chunk at 36 has its body at 44 and the next chunk at 50.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to an even size
    }
    if (!haveFormat) return Fail("it has no fmt chunk");
    if (data == nullptr) return Fail("it has no data chunk");
    if (dataSize == 0) return Fail("its data chunk holds no samples");
    // ReadFormat has made sure that blockAlign is 2 or 4, so this never divides by 0.
    if (dataSize % fmt.blockAlign != 0)
        return Fail("its data size " + std::to_string(dataSize) + " is not a whole number of " +
                    std::to_string(fmt.blockAlign) + "-byte frames");

    // Whole frames, thanks to the check above: 176,400 bytes of stereo are 44,100 frames, 1 s at
    // 44,100 Hz.
    const double seconds = double(dataSize / fmt.blockAlign) / double(fmt.sampleRate);
    if (seconds > kMaxSeconds)
        return Fail("it lasts " + std::to_string(int(seconds)) + " s, more than the " + std::to_string(int(kMaxSeconds)) +
                    " s a sound effect may last");

    AudioClip clip;
    clip.sampleRate = int(fmt.sampleRate);
    clip.channels = fmt.channels;
    // Counts samples over all channels, not frames; stereo stays interleaved.
    const size_t count = dataSize / 2;
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Going through int16_t restores the sign: 0x8000 becomes -32768 and then -1.0, while
        // 0x7FFF gives just under 1.0.
        clip.samples[i] = float(int16_t(U16(data + 2 * i))) / 32768.0f;
    }
    if (targetRate > 0 && targetRate != clip.sampleRate) clip = clip.Resampled(targetRate);
    return WavResult{std::move(clip), {}};
}

WavResult WavReader::Read(const std::string& path, int targetRate) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Fail("it cannot be read (" + ec.message() + ")");
    if (size > kMaxFileBytes)
        return Fail("it is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(kMaxFileBytes) + " a sound effect may have");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("it cannot be opened for reading");
    std::vector<uint8_t> bytes(size);
    // An empty file skips the read and is refused by Parse as too short. A file that shrank after
    // file_size fails here.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Fail("reading it failed part way");
    WavResult r = Parse(bytes, targetRate);
    // Parse sees only bytes, so the name has to be set here.
    if (r.clip) r.clip->name = std::filesystem::path(path).stem().string();
    return r;
}

}  // namespace engine
