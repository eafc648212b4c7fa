/*
 * Tests the sound player by its three traces: the samples it mixes, the log of play requests and
 * the lines in the game's log. A play adds a voice to the mix and an entry to the request log, and
 * the tests pull the mix themselves by rendering, so most of them need no device. The player is
 * global, so the fixture shuts it down before and after each test and notes the latest line and
 * play numbers, from which later checks count.
 */
#include "AudioTestClips.h"
#include "WavBytes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using audiotest::Flat;

namespace {
// Counts the lines after the mark that hold the text; a line that holds it twice counts once.
int LinesWith(uint64_t mark, const std::string& text) {
    int n = 0;
    for (const std::string& line : Debug::LinesSince(mark)) n += line.find(text) != std::string::npos;
    return n;
}

// The player's global state, reset around every test; "flat" plays 0.2 on every sample.
class SfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Shutdown();
        // 4410 frames at 44100 a second make 0.1 s of sound.
        Sfx::AddClip(Flat("flat", 0.2f, 4410));
        // The marks are taken last, so what earlier tests and this set-up logged or played is not
        // counted.
        mark = Debug::LastLineNumber();
        firstPlay = Sfx::LastPlayNumber();
    }
    void TearDown() override { Audio::Shutdown(); }

    // The first left-channel sample of the next `frames` frames.
    static float Level(int frames = 64) {
        // The output is interleaved stereo, two floats a frame, so the first element is the left
        // channel. Rendering also moves the voices on: each default call uses up 64 of the clip's
        // 4410 frames.
        std::vector<float> out(size_t(frames) * 2);
        Audio::Render(out.data(), frames);
        return out[0];
    }

    uint64_t mark = 0;
    uint64_t firstPlay = 0;
};
}  // namespace

TEST_F(SfxTest, TwoPlaysInOneFrameAreBothHeardAndBothRecorded) {
    Sfx::Play("flat", 0.3f);
    Sfx::Play("flat", 0.3f);
    // Both voices add up: 2 * 0.2 * 0.3 = 0.12. If the second play replaced the first, this would
    // be 0.06.
    EXPECT_NEAR(Level(), 2 * 0.2f * 0.3f, 1e-6);

    const auto plays = Sfx::PlaysSince(firstPlay);
    ASSERT_EQ(plays.size(), 2u);
    for (const SfxPlay& p : plays) {
        EXPECT_EQ(p.clip, "flat");
        EXPECT_FLOAT_EQ(p.volume, 0.3f);
        EXPECT_TRUE(p.clipFound);
        EXPECT_TRUE(p.audible());
    }
    EXPECT_EQ(plays[1].number, plays[0].number + 1);
    EXPECT_EQ(Sfx::LastPlayNumber(), plays[1].number);
}

TEST_F(SfxTest, DefaultVolumeAppliesWhenNoneIsGiven) {
    EXPECT_FLOAT_EQ(Sfx::DefaultVolume(), 1.0f);
    Sfx::Play("flat");
    EXPECT_NEAR(Level(), 0.2f, 1e-6);
    // Without the stop the first voice would still sound, and the next level would be 0.3 instead
    // of 0.1.
    Sfx::StopAll();
    Sfx::SetDefaultVolume(0.5f);
    Sfx::Play("flat");
    EXPECT_NEAR(Level(), 0.1f, 1e-6);
    const auto plays = Sfx::PlaysSince(firstPlay);
    ASSERT_EQ(plays.size(), 2u);
    // Each entry keeps the default that held when it was requested; the later change does not
    // reach back.
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
}

TEST_F(SfxTest, MuteSilencesButRequestsAreStillRecorded) {
    EXPECT_FALSE(Sfx::IsMuted());
    Sfx::ToggleMute();
    EXPECT_TRUE(Sfx::IsMuted());
    const SfxHandle h = Sfx::Play("flat");
    EXPECT_TRUE(h) << "a muted play still runs, silently";
    EXPECT_EQ(Level(), 0.0f);

    const auto plays = Sfx::PlaysSince(firstPlay);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].clipFound);
    EXPECT_TRUE(plays[0].muted);
    // The clip was found, so it is the mute alone that makes the request inaudible.
    EXPECT_FALSE(plays[0].audible());

    Sfx::ToggleMute();
    EXPECT_FALSE(Sfx::IsMuted());
    EXPECT_NEAR(Level(), 0.2f, 1e-6) << "the muted voice is heard once unmuted";
}

TEST_F(SfxTest, ListenerVolumeScalesEverything) {
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    Sfx::Play("flat", 0.5f);
    // The clip, the play and the listener multiply: 0.2 * 0.5 * 0.5 = 0.05.
    EXPECT_NEAR(Level(), 0.05f, 1e-6);

    AudioListener::SetVolume(0.0f);
    Sfx::Play("flat");
    // The first voice is still running, so a level of exactly 0 shows that the listener's volume
    // silences it as well as the new one.
    EXPECT_EQ(Level(), 0.0f);
    const auto plays = Sfx::PlaysSince(firstPlay);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[1].listenerVolume, 0.0f);
    EXPECT_FALSE(plays[1].audible());

    AudioListener::SetVolume(7.0f);
    // Values above 1 are brought down to 1.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(SfxTest, VolumeZeroIsRecordedButSilent) {
    Sfx::Play("flat", 0.0f);
    EXPECT_EQ(Level(), 0.0f);
    const auto plays = Sfx::PlaysSince(firstPlay);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
    EXPECT_FALSE(plays[0].audible());
}

TEST_F(SfxTest, UnknownClipLogsOncePerNameAndReturnsAnEmptyHandle) {
    EXPECT_FALSE(Sfx::Play("bomb_explosion_small"));
    EXPECT_FALSE(Sfx::Play("bomb_explosion_small"));
    EXPECT_FALSE(Sfx::Play("Flat"));  // names are exact, case included
    // Two failed plays of one name leave one line; the other spelling is a name of its own and
    // gets its own line.
    EXPECT_EQ(LinesWith(mark, "\"bomb_explosion_small\""), 1);
    EXPECT_EQ(LinesWith(mark, "\"Flat\""), 1);
    EXPECT_EQ(Level(), 0.0f);

    const auto plays = Sfx::PlaysSince(firstPlay);
    // The log of requests, unlike the lines, holds all three, the repeated one included.
    ASSERT_EQ(plays.size(), 3u);
    for (const SfxPlay& p : plays) EXPECT_FALSE(p.clipFound) << p.clip;

    // An empty handle, as a failed play returns, may be passed to these calls and stands for no
    // voice.
    Sfx::Stop(SfxHandle{});
    EXPECT_FALSE(Sfx::IsPlaying(SfxHandle{}));
}

TEST_F(SfxTest, MissingFolderIsReportedAndPlaysSayNothingIsThere) {
    const std::string missing = "/nonexistent/brimvale/sounds";
    ClipLibrary::LoadReport r = Sfx::LoadLibrary(missing);
    EXPECT_FALSE(r.folderFound);
    EXPECT_EQ(LinesWith(mark, missing), 1);
    EXPECT_FALSE(Sfx::HasClip("flat")) << "loading replaces the library";
    EXPECT_FALSE(Sfx::Play("ButtonClick"));
    // The line about a missing clip names the folder too, in this exact form.
    EXPECT_EQ(LinesWith(mark, "\"ButtonClick\" in '" + missing + "'"), 1);
}

// Start-up reads the folder on a worker; whoever asks first gets the whole folder, with the
// lines about its bad files in the game's log by then (and not before: the worker never logs).
TEST_F(SfxTest, ABackgroundLoadIsWholeAtTheFirstQuestion) {
    audiotest::TempFolder dir{"background"};
    // 2205 samples at 22050 a second are 0.1 s, which is 4410 frames once converted to 44100.
    ASSERT_TRUE(audiotest::MonoWav(std::vector<int16_t>(2205, 1000), 22050).WriteTo(dir.path() / "BallPop.wav"));
    // Four bytes without a RIFF header, so this file has to be reported as bad.
    ASSERT_TRUE(audiotest::WavBytes().Tag("junk").WriteTo(dir.path() / "broken.wav"));

    Sfx::LoadLibraryInBackground(dir.str());
    // This has to come before the first call that needs the library: the play below waits for the
    // load and brings its lines into the log.
    EXPECT_EQ(LinesWith(mark, "broken.wav"), 0);
    SfxHandle h = Sfx::Play("BallPop");
    EXPECT_TRUE(h);
    ASSERT_EQ(Sfx::PlaysSince(firstPlay).size(), 1u);
    EXPECT_TRUE(Sfx::PlaysSince(firstPlay)[0].clipFound);
    EXPECT_EQ(Sfx::FindClip("BallPop")->frameCount(), 4410u) << "resampled to the mixer's rate";
    EXPECT_FALSE(Sfx::HasClip("flat")) << "loading replaces the library";
    EXPECT_EQ(Sfx::ClipNames(), std::vector<std::string>{"BallPop"});
    EXPECT_EQ(LinesWith(mark, "broken.wav"), 1);

    // A load over one still running replaces it, and a missing folder says so once.
    Sfx::LoadLibraryInBackground(dir.str());
    Sfx::LoadLibraryInBackground("/nonexistent/brimvale/sounds");
    EXPECT_EQ(Sfx::LibraryFolder(), "/nonexistent/brimvale/sounds");
    EXPECT_FALSE(Sfx::HasClip("BallPop"));
    EXPECT_EQ(LinesWith(mark, "/nonexistent/brimvale/sounds"), 1);
    // One line is from the load that finished and one from the load that was replaced, which still
    // reports its bad file.
    EXPECT_EQ(LinesWith(mark, "broken.wav"), 2);
}

// Start-up keeps the read for after its first frame: a sound asked for sooner reads the
// folder there and then, one asked for later finds what the worker read; either way the
// whole folder, once.
TEST_F(SfxTest, ALoadKeptForLaterIsWholeWheneverTheFirstSoundComes) {
    audiotest::TempFolder dir{"later"};
    ASSERT_TRUE(audiotest::MonoWav(std::vector<int16_t>(2205, 1000), 22050).WriteTo(dir.path() / "BallPop.wav"));
    ASSERT_TRUE(audiotest::WavBytes().Tag("junk").WriteTo(dir.path() / "broken.wav"));
    for (const bool startedFirst : {false, true}) {
        SCOPED_TRACE(startedFirst ? "the worker started first" : "a sound before the start");
        // Both turns run in one test, so line and play numbers are taken afresh; counting from the
        // fixture's marks would include the first turn.
        const uint64_t lines = engine::Debug::LastLineNumber();
        Sfx::LoadLibraryLater(dir.str());
        if (startedFirst) Sfx::StartPendingLoad();
        const uint64_t before = Sfx::LastPlayNumber();
        EXPECT_TRUE(Sfx::Play("BallPop"));
        ASSERT_EQ(Sfx::PlaysSince(before).size(), 1u);
        EXPECT_TRUE(Sfx::PlaysSince(before)[0].clipFound);
        Sfx::StartPendingLoad();  // too late to matter: nothing is read again
        EXPECT_EQ(Sfx::ClipNames(), std::vector<std::string>{"BallPop"}) << "loading replaces the library";
        EXPECT_EQ(LinesWith(lines, "broken.wav"), 1);
    }
}

TEST_F(SfxTest, PlayLogKeepsOnlyRequestsAfterTheGivenNumber) {
    Sfx::Play("flat");
    // The number given is itself left out: only the two requests after it come back.
    const uint64_t middle = Sfx::LastPlayNumber();
    Sfx::Play("nope");
    Sfx::Play("flat", 0.25f);
    const auto plays = Sfx::PlaysSince(middle);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "nope");
    EXPECT_EQ(plays[1].clip, "flat");
    EXPECT_TRUE(Sfx::PlaysSince(Sfx::LastPlayNumber()).empty());
}

TEST_F(SfxTest, PlayLogKeepsTheMostRecentRequestsWithTheirNumbers) {
    for (int i = 0; i < 5000; ++i) Sfx::Play("flat", float(i % 10) / 10.0f);
    const auto plays = Sfx::PlaysSince(firstPlay);
    ASSERT_FALSE(plays.empty());
    EXPECT_LT(plays.size(), 5000u) << "the log is bounded";
    // The numbering goes on although old entries are dropped, so the last number is still the
    // first mark plus 5000.
    EXPECT_EQ(plays.back().number, firstPlay + 5000);
    // No gaps: what is dropped is the oldest part, not entries in between.
    for (size_t i = 1; i < plays.size(); ++i) ASSERT_EQ(plays[i].number, plays[i - 1].number + 1);
    // The last i is 4999, and 4999 % 10 = 9 gives 0.9.
    EXPECT_FLOAT_EQ(plays.back().volume, 0.9f);
}

TEST_F(SfxTest, HandlesStopTheirOwnVoice) {
    const SfxHandle a = Sfx::Play("flat");
    const SfxHandle b = Sfx::Play("flat");
    Sfx::Stop(a);
    EXPECT_FALSE(Sfx::IsPlaying(a));
    EXPECT_TRUE(Sfx::IsPlaying(b));
    // Only the second voice is left, so the level is 0.2 and not 0.4.
    EXPECT_NEAR(Level(), 0.2f, 1e-6);
}

TEST_F(SfxTest, WithoutADeviceVoicesEndOnTheGameClock) {
    World world;
    AudioSystem system;
    world.AddSystem(&system);
    const SfxHandle h = Sfx::Play("flat");  // 0.1 s
    world.AdvanceSeconds(0.05);
    EXPECT_TRUE(Sfx::IsPlaying(h));
    world.SetTimeScale(0.0f);  // a paused game still lets its sounds finish
    // 0.05 + 0.1 = 0.15 s have now passed, more than the clip's 0.1 s, and the second part ran
    // with the time scale at 0.
    world.AdvanceSeconds(0.1);
    EXPECT_FALSE(Sfx::IsPlaying(h));
    // The system is declared after the world and so is destroyed first; the world must not keep a
    // pointer to it.
    world.RemoveSystem(&system);
}

TEST_F(SfxTest, ClipsAddedAtAnotherRateAreConverted) {
    Sfx::AddClip(Flat("slow", 0.1f, 100, 1, 11025));
    auto clip = Sfx::FindClip("slow");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, Audio::SampleRate());
    // From 11025 to 44100 is a factor of 4, so 100 frames become 400.
    EXPECT_EQ(clip->frameCount(), 400u);
    EXPECT_EQ(Sfx::ClipNames(), (std::vector<std::string>{"flat", "slow"}));
}

TEST_F(SfxTest, HeadlessInitOpensNoDevice) {
    // Init tells whether a device was opened, so false is the expected answer here and not an
    // error.
    EXPECT_FALSE(Audio::Init(true));
    EXPECT_FALSE(Audio::DeviceOpen());
    EXPECT_EQ(Audio::SampleRate(), 44100);
}

TEST_F(SfxTest, DummyDriverOpensADeviceAndPlaysGoThroughIt) {
    // SDL reads this variable when its audio starts, so it has to be set before Init.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Init(false)) << "log: " << (Debug::LinesSince(mark).empty() ? "" : Debug::LinesSince(mark).back());
    EXPECT_TRUE(Audio::DeviceOpen());
    EXPECT_TRUE(Sfx::HasClip("flat"));
    // The clip was added before the device opened, and must still match the mixer's rate
    // afterwards.
    EXPECT_EQ(Sfx::FindClip("flat")->sampleRate, Audio::SampleRate());
    for (int i = 0; i < 100; ++i) Sfx::Play("flat", 0.5f);
    EXPECT_EQ(Sfx::PlaysSince(firstPlay).size(), 100u);
    Audio::Shutdown();
    EXPECT_FALSE(Audio::DeviceOpen());
}

TEST_F(SfxTest, NoDeviceIsLoggedOnceAndRequestsAreStillRecorded) {
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    EXPECT_FALSE(Audio::Init(false));
    // The environment belongs to the whole process, so the working driver is put back at once for
    // whatever runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(Audio::DeviceOpen());
    EXPECT_EQ(LinesWith(mark, "Audio:"), 1);
    EXPECT_TRUE(Sfx::Play("flat"));
    EXPECT_EQ(Sfx::PlaysSince(firstPlay).size(), 1u);
    // Rendering by hand still works after the failed start.
    EXPECT_NEAR(Level(), 0.2f, 1e-6);
}
