// Builds WAV files byte by byte, so tests can write good files and break any header field.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace audiotest {

struct WavFields {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // 0: computed from the fields above
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
};

class WavBytes {
public:
    std::vector<uint8_t> bytes;

    WavBytes& Tag(const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(t[i]));
        return *this;
    }
    WavBytes& U16(uint16_t v) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    WavBytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t((v >> (8 * i)) & 0xFF));
        return *this;
    }
    WavBytes& Raw(const std::vector<uint8_t>& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }

    // "RIFF" <size> "WAVE"; the size is patched by Seal() unless given.
    WavBytes& Header() { return Tag("RIFF").U32(0).Tag("WAVE"); }
    WavBytes& Fmt(const WavFields& f, uint32_t chunkSize = 16) {
        const uint16_t align = f.blockAlign ? f.blockAlign : uint16_t(f.channels * f.bits / 8);
        const uint32_t byteRate = f.byteRate ? f.byteRate : f.rate * align;
        Tag("fmt ").U32(chunkSize).U16(f.format).U16(f.channels).U32(f.rate).U32(byteRate).U16(align).U16(f.bits);
        for (uint32_t i = 16; i < chunkSize; ++i) bytes.push_back(0);
        return *this;
    }
    WavBytes& Data(const std::vector<int16_t>& samples) {
        Tag("data").U32(uint32_t(samples.size() * 2));
        for (int16_t s : samples) U16(uint16_t(s));
        return *this;
    }
    WavBytes& Chunk(const char* tag, const std::vector<uint8_t>& body) {
        Tag(tag).U32(uint32_t(body.size())).Raw(body);
        if (body.size() % 2) bytes.push_back(0);
        return *this;
    }
    // Writes the RIFF size from the current length.
    WavBytes& Seal() {
        const uint32_t size = uint32_t(bytes.size() - 8);
        for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t((size >> (8 * i)) & 0xFF);
        return *this;
    }

    bool WriteTo(const std::filesystem::path& path) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }
};

// A complete, valid mono file of `samples` at `rate`.
inline WavBytes MonoWav(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
    WavBytes w;
    WavFields f;
    f.rate = rate;
    w.Header().Fmt(f).Data(samples).Seal();
    return w;
}

// A folder of its own under the system's temp folder, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("brimvale_audio_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace audiotest
