/*
 * Feeds WAV files built in memory to WavReader::Parse and checks either the decoded clip or the
 * wording of the refusal. WavBytes appends chunks in call order and Seal comes last, so a test
 * shapes a file by what it appends, leaves out or overwrites. The refusal cases sit in one table
 * that a single test walks, pairing each file with a fragment its error must contain. Further
 * tests cut a good file at each length, send WavWriter output back through the reader, and load
 * from disk through Read.
 */
#include "WavBytes.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using audiotest::WavBytes;
using audiotest::WavFields;

namespace {
// Includes both ends of the 16-bit range. Divided by 32768 these become 0, 0.25, 0.5, -0.5, -1 and
// just under 1, so full scale is reached on the negative side only.
const std::vector<int16_t> kRamp = {0, 8192, 16384, -16384, -32768, 32767};
}

TEST(WavReader, ReadsMonoSamplesAtTheFileRate) {
    WavResult r = WavReader::Parse(audiotest::MonoWav(kRamp, 22050).bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->sampleRate, 22050);
    EXPECT_EQ(r.clip->channels, 1);
    ASSERT_EQ(r.clip->samples.size(), kRamp.size());
    for (size_t i = 0; i < kRamp.size(); ++i) EXPECT_FLOAT_EQ(r.clip->samples[i], kRamp[i] / 32768.0f) << i;
}

TEST(WavReader, ReadsStereoInterleaved) {
    WavBytes w;
    WavFields f;
    f.channels = 2;
    f.rate = 48000;
    w.Header().Fmt(f).Data({100, -100, 200, -200}).Seal();
    WavResult r = WavReader::Parse(w.bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->channels, 2);
    EXPECT_EQ(r.clip->frameCount(), 2u);
    // Index 1 is the second channel of frame 0 and index 2 the first channel of frame 1, so
    // swapped channels or samples grouped by channel would fail here.
    EXPECT_FLOAT_EQ(r.clip->samples[1], -100 / 32768.0f);
    EXPECT_FLOAT_EQ(r.clip->samples[2], 200 / 32768.0f);
}

TEST(WavReader, ResamplesToTheTargetRateKeepingDuration) {
    std::vector<int16_t> tone(2205);  // 0.1 s at 22.05 kHz
    // 441 Hz at 22050 Hz gives 50 samples per cycle, so tone[100] falls on a zero crossing and
    // tone[101] is 1253. Output sample 201 should then be about 1253 / 65536.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(10000 * std::sin(2 * 3.14159265 * 441.0 * i / 22050.0));
    WavResult r = WavReader::Parse(audiotest::MonoWav(tone, 22050).bytes, 44100);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->sampleRate, 44100);
    EXPECT_EQ(r.clip->frameCount(), 4410u);
    EXPECT_NEAR(r.clip->lengthSeconds(), 0.1, 1e-6);
    // Every other output sample lands on an input sample; the ones between are interpolated.
    EXPECT_FLOAT_EQ(r.clip->samples[200], tone[100] / 32768.0f);
    // Dividing the sum by 65536 takes the mean of the two neighbours and scales it by 32768 in one
    // step.
    EXPECT_NEAR(r.clip->samples[201], (tone[100] + tone[101]) / 65536.0f, 1e-6);
}

TEST(WavReader, SkipsUnknownChunksIncludingOddSizedOnes) {
    WavBytes w;
    // RIFF pads an odd-sized chunk to an even length without counting the pad byte in its size. A
    // reader that steps over just the 3 bytes of LIST would look for the next chunk one byte
    // early.
    w.Header().Chunk("LIST", {1, 2, 3}).Fmt(WavFields{}).Chunk("fact", {0, 0, 0, 0}).Data(kRamp).Seal();
    WavResult r = WavReader::Parse(w.bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->samples.size(), kRamp.size());
}

TEST(WavReader, AcceptsExtensibleFormatWithPcmSubformat) {
    WavBytes w;
    WavFields f;
    f.format = 0xFFFE;
    // 40 bytes are the 16 basic format bytes plus a 24-byte extension, which is why the extension
    // starts 24 bytes before the current end. That offset has to be taken before Data appends
    // anything.
    w.Header().Fmt(f, 40);
    // cbSize 22, valid bits 16, channel mask 4 (front centre), then the PCM sub-format GUID.
    const size_t ext = w.bytes.size() - 24;
    const uint8_t tail[24] = {22, 0, 16, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    std::memcpy(w.bytes.data() + ext, tail, sizeof tail);
    w.Data(kRamp).Seal();
    WavResult r = WavReader::Parse(w.bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->samples.size(), kRamp.size());

    // Offset 8 skips cbSize (2), valid bits (2) and channel mask (4) and lands on the first byte
    // of the GUID. No length changes, so the file needs no second Seal.
    w.bytes[ext + 8] = 3;  // sub-format: IEEE float
    EXPECT_FALSE(WavReader::Parse(w.bytes).ok());
}

TEST(WavReader, WriterOutputReadsBack) {
    AudioClip clip;
    clip.sampleRate = 32000;
    clip.channels = 2;
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};  // 2.0 is clamped on write
    WavResult r = WavReader::Parse(WavWriter::Encode(clip));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->sampleRate, 32000);
    EXPECT_EQ(r.clip->channels, 2);
    ASSERT_EQ(r.clip->samples.size(), clip.samples.size());
    // Stops before the clamped sixth sample. The tolerance is one 16-bit step because 1.0 has no
    // exact 16-bit value: the nearest is 32767 / 32768.
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(r.clip->samples[i], clip.samples[i], 1.0 / 32768 + 1e-6) << i;
    EXPECT_NEAR(r.clip->samples[5], 1.0f, 1.0 / 32768 + 1e-6);
}

namespace {
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reasonContains;
};

std::vector<BadCase> BadCases() {
    // Builds a file that is well formed except for the fields the edit changes, so the refusal can
    // be traced to that one edit.
    auto withFields = [](auto edit) {
        WavFields f;
        edit(f);
        WavBytes w;
        w.Header().Fmt(f).Data(kRamp).Seal();
        return w.bytes;
    };
    std::vector<BadCase> cases;
    cases.push_back({"empty", {}, "too short"});
    // Twelve bytes, a full RIFF header, so the refusal has to come from the tag and not from the
    // length.
    cases.push_back({"not riff", WavBytes().Tag("RIFX").U32(4).Tag("WAVE").bytes, "RIFF"});
    cases.push_back({"not wave", WavBytes().Tag("RIFF").U32(4).Tag("AVI ").bytes, "WAVE"});
    {
        auto b = audiotest::MonoWav(kRamp).bytes;
        b.resize(b.size() - 4);  // cut off the end: the RIFF size now lies
        cases.push_back({"truncated file", b, "truncated"});
    }
    {
        WavBytes w;
        w.Header().Fmt(WavFields{}).Tag("data").U32(1000).U16(1).Seal();  // data says 1000 bytes, has 2
        cases.push_back({"truncated data chunk", w.bytes, "truncated"});
    }
    cases.push_back({"no fmt", WavBytes().Header().Data(kRamp).Seal().bytes, "before the fmt"});
    cases.push_back({"fmt only", WavBytes().Header().Fmt(WavFields{}).Seal().bytes, "no data"});
    cases.push_back({"short fmt", WavBytes().Header().Chunk("fmt ", {1, 0, 1, 0}).Data(kRamp).Seal().bytes,
                     "fmt chunk is 4 bytes"});
    cases.push_back({"float format", withFields([](WavFields& f) { f.format = 3; }), "format code is 3"});
    cases.push_back({"8 bit", withFields([](WavFields& f) { f.bits = 8; }), "8 bits"});
    cases.push_back({"24 bit", withFields([](WavFields& f) { f.bits = 24; }), "24 bits"});
    cases.push_back({"no channels", withFields([](WavFields& f) { f.channels = 0; }), "0 channels"});
    cases.push_back({"six channels", withFields([](WavFields& f) { f.channels = 6; }), "6 channels"});
    cases.push_back({"rate zero", withFields([](WavFields& f) { f.rate = 0; }), "sample rate 0"});
    cases.push_back({"rate absurd", withFields([](WavFields& f) { f.rate = 10000000; }), "sample rate"});
    // Block align and byte rate repeat what the other fields imply: 16-bit mono takes 2 bytes a
    // frame, which at 22050 Hz is 44100 bytes a second. A file that contradicts itself is refused.
    cases.push_back({"block align", withFields([](WavFields& f) { f.blockAlign = 4; }), "block align"});
    cases.push_back({"byte rate", withFields([](WavFields& f) { f.byteRate = 12345; }), "byte rate"});
    // The data chunk exists but holds nothing, which has to be told apart from the "no data" case
    // above.
    cases.push_back({"empty data", WavBytes().Header().Fmt(WavFields{}).Data({}).Seal().bytes, "no samples"});
    {
        WavFields f;
        f.channels = 2;
        WavBytes w;
        w.Header().Fmt(f).Data({1, 2, 3}).Seal();  // 6 bytes: one and a half stereo frames
        cases.push_back({"partial frame", w.bytes, "whole number"});
    }
    {
        WavBytes w;
        w.Header().Fmt(WavFields{}).Fmt(WavFields{}).Data(kRamp).Seal();
        cases.push_back({"two fmt", w.bytes, "two fmt"});
    }
    {
        WavBytes w;
        // The chunk body starts at byte 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a bounds
        // check done by 32-bit addition would let this size through.
        w.Header().Tag("fmt ").U32(0xFFFFFFF0u).Seal();
        cases.push_back({"huge chunk size", w.bytes, "truncated"});
    }
    {
        // 61 s at the lowest rate: small on disk, hundreds of times larger once played at the
        // device's rate.
        WavFields f;
        // 61000 samples / 1000 Hz = 61 s. The table is parsed without a target rate, so the limit
        // has to hold even when nothing is resampled.
        f.rate = 1000;
        WavBytes w;
        w.Header().Fmt(f).Data(std::vector<int16_t>(61000, 7)).Seal();
        cases.push_back({"longer than a minute", w.bytes, "it lasts 61 s, more than the 60 s"});
    }
    return cases;
}
}  // namespace

TEST(WavReader, RefusesBadFilesWithAReason) {
    for (const BadCase& c : BadCases()) {
        WavResult r = WavReader::Parse(c.bytes);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error.find(c.reasonContains), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(WavReader, RefusesEveryTruncationOfAGoodFile) {
    const auto good = audiotest::MonoWav(kRamp).bytes;
    // Stops one short of the full size, since the whole file is valid. The reason isn't checked
    // because it depends on where the cut falls.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(WavReader::Parse(cut).ok()) << "cut at " << n;
    }
}

TEST(WavReader, ReadNamesTheClipAfterTheFileAndReportsMissingFiles) {
    audiotest::TempFolder dir("reader");
    ASSERT_TRUE(audiotest::MonoWav(kRamp).WriteTo(dir.path() / "BallPop.wav"));
    WavResult r = WavReader::Read((dir.path() / "BallPop.wav").string(), 44100);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->name, "BallPop");
    EXPECT_EQ(r.clip->sampleRate, 44100);

    WavResult missing = WavReader::Read((dir.path() / "nope.wav").string());
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("cannot be read"), std::string::npos) << missing.error;
}
