/*
 * Writes small WAV files into a temporary folder, has ClipLibrary load that folder, and checks the
 * clips, the load report and the log. The fixture gives each test its own folder, library and log
 * mark, so counted log lines belong to that test alone. Files have to be on disk before LoadFolder
 * runs, because a later change shows up only after another load.
 */
#include "WavBytes.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The log lines since `mark` that contain `text`.
int LinesWith(uint64_t mark, const std::string& text) {
    int n = 0;
    // Adds one per matching line, so a line that holds the text twice still counts once.
    for (const std::string& line : Debug::LinesSince(mark)) n += line.find(text) != std::string::npos;
    return n;
}

class ClipLibraryTest : public ::testing::Test {
protected:
    audiotest::TempFolder dir{"library"};
    ClipLibrary library;
    uint64_t mark = Debug::LastLineNumber();

    // A failed ASSERT here returns from Write only; the test is marked failed but its body carries
    // on.
    void Write(const std::string& file, const audiotest::WavBytes& w) { ASSERT_TRUE(w.WriteTo(dir.path() / file)); }
};
}  // namespace

TEST_F(ClipLibraryTest, LoadsEveryWavByStemAtTheRequestedRate) {
    // 2205 frames at 22050 Hz last 0.1 s, which makes 4410 frames at 44100 Hz.
    Write("BallPop.wav", audiotest::MonoWav(std::vector<int16_t>(2205, 1000), 22050));
    // The upper-case extension must be accepted too. 480 frames at 48000 Hz last 0.01 s, hence 441
    // after conversion.
    Write("claps.WAV", audiotest::MonoWav(std::vector<int16_t>(480, -1000), 48000));
    // A file of another type counts neither as loaded nor as failed.
    Write("notes.txt", audiotest::WavBytes().Tag("text"));

    ClipLibrary::LoadReport report = library.LoadFolder(dir.str(), 44100);
    EXPECT_TRUE(report.folderFound);
    EXPECT_EQ(report.loaded, 2);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"BallPop", "claps"}));
    auto pop = library.Find("BallPop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->sampleRate, 44100);
    EXPECT_EQ(pop->frameCount(), 4410u);
    EXPECT_EQ(library.Find("claps")->frameCount(), 441u);
    EXPECT_EQ(library.Find("ballpop"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(LinesWith(mark, "Sfx:"), 0);
}

TEST_F(ClipLibraryTest, BadFilesAreLoggedWithTheirPathAndTheRestLoads) {
    Write("good.wav", audiotest::MonoWav({1, 2, 3, 4}));
    auto truncated = audiotest::MonoWav(std::vector<int16_t>(100, 5));
    // The full file is 44 header bytes plus 200 of samples. Cut to 122 bytes, its header is whole
    // and still promises 200 bytes, but only 78 follow.
    truncated.bytes.resize(truncated.bytes.size() / 2);
    Write("truncated.wav", truncated);
    Write("garbage.wav", audiotest::WavBytes().Tag("junk").Tag("junk").Tag("junk"));

    ClipLibrary::LoadReport report = library.LoadFolder(dir.str(), 44100);
    EXPECT_EQ(report.loaded, 1);
    EXPECT_EQ(report.failed, 2);
    EXPECT_TRUE(library.Has("good"));
    EXPECT_FALSE(library.Has("truncated"));
    EXPECT_EQ(LinesWith(mark, (dir.path() / "truncated.wav").string()), 1);
    EXPECT_EQ(LinesWith(mark, (dir.path() / "garbage.wav").string()), 1);
    EXPECT_EQ(LinesWith(mark, "it is truncated"), 1) << "the truncated file's line says why";
}

TEST_F(ClipLibraryTest, MissingFolderIsReportedOnceWithItsPath) {
    const std::string missing = (dir.path() / "no_such_folder").string();
    ClipLibrary::LoadReport report = library.LoadFolder(missing, 44100);
    EXPECT_FALSE(report.folderFound);
    EXPECT_EQ(report.loaded, 0);
    EXPECT_EQ(library.size(), 0u);
    EXPECT_EQ(LinesWith(mark, missing), 1);
    EXPECT_EQ(LinesWith(mark, "does not exist"), 1);
}

TEST_F(ClipLibraryTest, AFileGivenAsTheFolderIsReported) {
    Write("single.wav", audiotest::MonoWav({1, 2}));
    const std::string file = (dir.path() / "single.wav").string();
    EXPECT_FALSE(library.LoadFolder(file, 44100).folderFound);
    EXPECT_EQ(LinesWith(mark, file + "' is not a folder"), 1);
}

TEST_F(ClipLibraryTest, EmptyFolderIsReported) {
    // An empty folder still counts as found; the log line is what tells it apart.
    EXPECT_TRUE(library.LoadFolder(dir.str(), 44100).folderFound);
    EXPECT_EQ(LinesWith(mark, "holds no .wav files"), 1);
}

TEST_F(ClipLibraryTest, ReloadingReplacesTheContents) {
    Write("a.wav", audiotest::MonoWav({1, 2}));
    library.LoadFolder(dir.str(), 44100);
    // Deleting the file first shows that the second load drops clips from the first.
    std::filesystem::remove(dir.path() / "a.wav");
    Write("b.wav", audiotest::MonoWav({1, 2}));
    library.LoadFolder(dir.str(), 44100);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"b"}));
}

TEST_F(ClipLibraryTest, ConvertToResamplesEveryClip) {
    Write("a.wav", audiotest::MonoWav(std::vector<int16_t>(441, 7), 44100));
    library.LoadFolder(dir.str(), 44100);
    library.ConvertTo(48000);
    EXPECT_EQ(library.Find("a")->sampleRate, 48000);
    EXPECT_EQ(library.Find("a")->frameCount(), 480u);

    AudioClip added;
    added.name = "added";
    added.sampleRate = 24000;
    added.samples.assign(240, 0.1f);
    // Add converts to the rate last set by ConvertTo: 240 frames at 24000 Hz last 0.01 s, which is
    // 480 frames at 48000 Hz.
    library.Add(added);
    EXPECT_EQ(library.Find("added")->sampleRate, 48000);
    EXPECT_EQ(library.Find("added")->frameCount(), 480u);
}
