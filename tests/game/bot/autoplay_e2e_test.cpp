// End to end: the whole game, headless, from a fresh data folder, played by the bot through
// taps alone. What it banked must be what the save says afterwards.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/storage/Prefs.h"
#include "game/bot/Autoplay.h"
#include "game/core/StaticChecks.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A data folder of its own, removed afterwards.
struct TempDataDir {
    fs::path path;
    TempDataDir() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folders.
        path = fs::temp_directory_path() / ("brimvale_bot_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDataDir() {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One attempt as the bot reports it. A level has several of these when it was failed and played
// again.
struct PlayedLine {
    int level;
    std::string outcome;
    int coins;
};

// Keeps only lines that match the whole pattern and passes over the rest, such as the closing
// summary. "level 3: failed, 12 coins, 4 items, 20.5 s, 1 death" becomes {3, "failed", 12}.
std::vector<PlayedLine> ParseLines(const std::string& text) {
    std::vector<PlayedLine> out;
    const std::regex line(R"(^level (\d+): (completed|failed|timeout), (\d+) coins, \d+ items, [\d.]+ s, \d+ deaths?$)");
    std::istringstream in(text);
    std::string s;
    std::smatch m;
    while (std::getline(in, s)) {
        // The match points into s, so its parts are copied out before the next getline overwrites
        // the string.
        if (std::regex_match(s, m, line)) out.push_back({std::stoi(m[1]), m[2], std::stoi(m[3])});
    }
    return out;
}

// The folder is declared before the host, so it is destroyed after it. TearDown has closed the
// store by then, and nothing holds the files when they are removed.
class Headless : public ::testing::Test {
protected:
    TempDataDir data;
    std::unique_ptr<app::GameHost> host;

    void SetUp() override {
        // Static game state outlives a test, so it is cleared before the host starts and reads it.
        testing_support::GameplayFixture::ResetGlobals();
        app::Options o;
        o.headless = true;
        o.dataDir = data.path.string();
        o.seed = 7;
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->Start());
    }
    void TearDown() override {
        // The host goes first, so it shuts down while the store is still open.
        host.reset();
        engine::Prefs::Close();
    }
    // The returned function looks up host at each call, so it must not be used after Relaunch,
    // which leaves host null.
    game::bot::AdvanceFrames Advance() {
        return [this](int n) { host->AdvanceFrames(n); };
    }
    // Reads the store back from disk, as the next launch would.
    void Relaunch() {
        host.reset();
        engine::Prefs::Close();
        ASSERT_EQ(engine::Prefs::Open(data.path.string()), engine::PrefsStatus::Opened);
    }
};

}  // namespace

TEST_F(Headless, TheBotCompletesTheFirstFiveLevelsAndTheSaveShowsIt) {
    std::ostringstream out;
    const int rc = game::bot::RunAutoplay(1, 5, Advance(), out);
    SCOPED_TRACE(out.str());
    ASSERT_EQ(rc, 0);

    const std::vector<PlayedLine> lines = ParseLines(out.str());
    int banked = 0;
    std::vector<int> completed;
    for (const PlayedLine& l : lines) {
        // Failed attempts count too, so the sum covers every parsed line and not just the
        // completed ones.
        banked += l.coins;  // Next and Replay both bank the attempt's coins
        if (l.outcome == "completed") completed.push_back(l.level);
    }
    // Exact equality demands each level once and in order. Extra failed attempts are allowed,
    // since they are not in this list.
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(out.str().find("autoplay: 5 of 5 levels completed, " + std::to_string(banked) + " coins banked"),
              std::string::npos);

    Relaunch();
    EXPECT_EQ(engine::Prefs::GetInt("HighestUnlockedLevel", 0), 6);
    // Rules out a match of 0 with 0 in the next check.
    EXPECT_GT(engine::Prefs::GetInt("totalCoins", 0), 0);
    // The folder was fresh, so the stored total consists of this run's coins alone.
    EXPECT_EQ(engine::Prefs::GetInt("totalCoins", 0), banked);
}

TEST_F(Headless, AnAttemptEndsOnTheResultScreenAndSaysSo) {
    game::bot::AttemptResult r;
    // An empty string means the attempt ran without an error. How the level went is told
    // separately, in r.outcome.
    ASSERT_EQ(game::bot::RunAttempt(Advance(), game::bot::kAttemptSeconds, r), "");
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.outcome, "completed");
    EXPECT_GT(r.coins, 0);
    EXPECT_GT(r.taps, 0);
    EXPECT_GT(r.seconds, 2.0) << "level 1 starts itself after a second of loading";
    // Nothing is banked until a button leaves the result screen.
    EXPECT_EQ(StaticChecks::totalCoins, 0);
    // The unlock, unlike the coins, is already in place while the result screen is showing.
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 2);
}

TEST_F(Headless, AShortLimitEndsTheAttemptAsATimeout) {
    game::bot::AttemptResult r;
    // Running out of time is an outcome and not an error, so the string is still empty.
    ASSERT_EQ(game::bot::RunAttempt(Advance(), 1.5, r), "");
    EXPECT_EQ(r.outcome, "timeout");
    EXPECT_NEAR(r.seconds, 1.5, 0.05);
}

TEST_F(Headless, AutoplayRefusesAnEmptyRange) {
    std::ostringstream out;
    // The first level lies after the last, so nothing is played and the code is 2, distinct from
    // the 0 of a full run.
    EXPECT_EQ(game::bot::RunAutoplay(4, 2, Advance(), out), 2);
    EXPECT_NE(out.str().find("no levels to play"), std::string::npos) << out.str();
}

TEST_F(Headless, TheDemoPlaysThreeLevelsAndTakesItsPictures) {
    std::vector<std::string> shots;
    // Stands in for the renderer: it notes the file name, writes no picture and returns an empty
    // string for success.
    const auto screenshot = [&](const std::string& path) -> std::string {
        shots.push_back(fs::path(path).filename().string());
        host->AdvanceFrames(1);  // as the real one does: the picture is of the next frame
        return "";
    };
    std::ostringstream out;
    const fs::path dir = data.path / "demo";
    ASSERT_EQ(game::bot::RunDemo(dir.string(), Advance(), screenshot, out), "") << out.str();
    // The fixture made only the parent folder, so this one must come from RunDemo.
    EXPECT_TRUE(fs::is_directory(dir));
    // Level 1 starts by itself; the main menu shows from level 2 on.
    const std::vector<std::string> firstLevel{"01_level1_play.png", "02_level1_dance.png", "03_level1_result.png",
                                              "04_level2_menu.png"};
    // Must stop the test on failure, because the next check reads the first four entries.
    ASSERT_GE(shots.size(), 11u) << out.str();
    EXPECT_EQ(std::vector<std::string>(shots.begin(), shots.begin() + 4), firstLevel);
    // Pictures are numbered as they are taken, so the last number equals the count. With 11 or
    // more it needs no leading zero.
    EXPECT_EQ(shots.back(), std::to_string(shots.size()) + "_level3_result.png");
    // One line per level means that no level needed a second attempt.
    EXPECT_EQ(ParseLines(out.str()).size(), 3u) << out.str();
    EXPECT_EQ(StaticChecks::currentLevel, 4) << "Next was pressed after the third level";
}

TEST_F(Headless, AFailedScreenshotStopsTheDemoAndSaysWhy) {
    std::ostringstream out;
    const std::string e = game::bot::RunDemo((data.path / "demo").string(), Advance(),
                                             [](const std::string&) { return std::string("no renderer"); }, out);
    // The callback's own message has to survive inside the returned error.
    EXPECT_NE(e.find("no renderer"), std::string::npos) << e;
}
