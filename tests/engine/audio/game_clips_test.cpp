// The game's clips, as shipped in assets/sounds: every name the game plays is there, loads,
// and sounds like a finished effect (short, at a sane level, not clipped, not all the same).
#include "engine/audio/Audio.h"
#include "engine/audio/Sfx.h"
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {
// BRIMVALE_SOURCE_DIR must be a string macro supplied by the build, or this does not compile.
const std::string kFolder = std::string(BRIMVALE_SOURCE_DIR) + "/assets/sounds";

// Exactly as the game names them, spelling included.
const std::vector<std::string> kGameClips = {
    "ButtonClick",      "CloseBtn",      "SkinUnlock",         "NotEnoughCoins",       "coin_collect_normal",
    "coinBunchCollect", "LevelComplete", "claps",              "happyKids",            "BallPop",
    "BallDie",          "BulletFire",    "bomb_explosion_big", "bomb_explotion_small", "funnySlip",
    "humanHit",         "humanKick",     "punch2",             "jab_ai_hit",
};
}  // namespace

TEST(GameClips, EveryClipFileExistsAndIs44kMono16Bit) {
    for (const std::string& name : kGameClips) {
        const std::string path = kFolder + "/" + name + ".wav";
        // An ASSERT leaves the whole test, so the first missing file hides the results for the
        // names after it.
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run synth_sounds";
        WavResult r = WavReader::Read(path);
        ASSERT_TRUE(r.ok()) << path << ": " << r.error;
        EXPECT_EQ(r.clip->sampleRate, 44100) << name;
        EXPECT_EQ(r.clip->channels, 1) << name;

        float peak = 0;
        // Summed in double, because adding many thousands of small squares in float would lose
        // precision.
        double energy = 0;
        for (float s : r.clip->samples) {
            peak = std::max(peak, std::fabs(s));
            energy += double(s) * s;
        }
        const double seconds = r.clip->lengthSeconds();
        // An amplitude takes the factor 20: a peak of 0.5 is about -6 dB. A silent clip gives
        // minus infinity, which fails the lower bounds below.
        const double peakDb = 20 * std::log10(peak);
        // The energy is already squared, so the factor is 10: a mean square of 0.01 is -20 dB.
        const double rmsDb = 10 * std::log10(energy / double(r.clip->samples.size()));
        EXPECT_GT(seconds, 0.03) << name;
        EXPECT_LT(seconds, 3.0) << name << ": effects are short";
        // Together with the next check this keeps the peak between about 0.45 and 0.75 of full
        // scale.
        EXPECT_GT(peakDb, -7.0) << name;
        EXPECT_LT(peakDb, -2.5) << name << ": headroom for several effects at once";
        EXPECT_GT(rmsDb, -30.0) << name << ": audible";
        // No hard edges at either end.
        EXPECT_LT(std::fabs(r.clip->samples.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(r.clip->samples.back()), 0.01f) << name;
    }
}

TEST(GameClips, NoTwoClipsAreTheSame) {
    std::vector<std::vector<float>> seen;
    for (const std::string& name : kGameClips) {
        WavResult r = WavReader::Read(kFolder + "/" + name + ".wav");
        ASSERT_TRUE(r.ok()) << name;
        // Compares with earlier clips only, which covers each pair once. The clip joins the list
        // afterwards, or it would match itself.
        for (const auto& other : seen) EXPECT_NE(other, r.clip->samples) << name;
        seen.push_back(std::move(r.clip->samples));
    }
}

TEST(GameClips, TheLibraryLoadsEveryGameClip) {
    // Clears player state that another test in the same process may have left behind.
    Audio::Shutdown();
    ClipLibrary::LoadReport report = Sfx::LoadLibrary(kFolder);
    EXPECT_TRUE(report.folderFound);
    EXPECT_EQ(report.failed, 0);
    // A lower bound, so the folder may hold sounds beyond this list.
    EXPECT_GE(report.loaded, int(kGameClips.size()));
    const uint64_t before = Sfx::LastPlayNumber();
    for (const std::string& name : kGameClips) {
        EXPECT_TRUE(Sfx::HasClip(name)) << name;
        EXPECT_TRUE(Sfx::Play(name)) << name;
    }
    for (const SfxPlay& p : Sfx::PlaysSince(before)) EXPECT_TRUE(p.clipFound) << p.clip;
    Audio::Shutdown();
}
