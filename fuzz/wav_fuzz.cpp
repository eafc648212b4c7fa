// Sound files: any bytes are parsed as a WAV file, at the file's rate and converted to a
// device rate, as the clip library does. A clip or a reason, nothing else.
#include "engine/audio/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const engine::WavResult asIs = engine::WavReader::Parse(bytes);
    if (asIs.ok() == !asIs.error.empty()) __builtin_trap();
    if (asIs.ok()) (void)engine::WavReader::Parse(bytes, 48000);
    return 0;
}
