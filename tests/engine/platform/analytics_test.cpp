/*
 * Checks that progression events sent through Analytics are numbered, stored, listed and passed
 * on, with Prefs opened on a scratch directory and the wall clock replaced by a settable one.
 * Events are read back through Since, which takes a sequence mark from the current run, or through
 * StoredEvents, which also returns those from before a simulated restart. Analytics, Prefs and
 * WallClock are shared by the whole process, so the fixture resets them around its tests. Prefs
 * has to be opened before Initialize for events to outlive a restart.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

using namespace engine;
using platformtest::ScratchDir;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
        Analytics::Reset();
        // The lambda reads now at each call, so a test moves time by adding to the field. It holds
        // this, so TearDown has to reset the clock before the fixture is destroyed.
        WallClock::Set([this] { return now; });
    }
    void TearDown() override {
        Analytics::Reset();
        WallClock::Reset();
        Prefs::Close();
    }
    // Stands in for a new process on the same save directory: in-memory state is reset and Prefs
    // is reopened. The clock replacement stays, and the caller has to call Initialize again.
    void Restart() {
        Analytics::Reset();
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    }
    ScratchDir dir;
    int64_t now = 1714586590;  // 2024-05-01 18:03:10 UTC
};

TEST_F(AnalyticsTest, EventsBeforeInitializeAreDropped) {
    EXPECT_FALSE(Analytics::IsInitialized());
    // Compared with itself afterwards, not with zero, so the test does not depend on where
    // numbering starts.
    uint64_t before = Analytics::LastSequence();
    Analytics::SendProgression(ProgressionStatus::Start, "1.0.0", "1");
    EXPECT_EQ(Analytics::LastSequence(), before);
    EXPECT_TRUE(Analytics::StoredEvents().empty());
    EXPECT_TRUE(Debug::Contains("analytics event dropped"));
}

TEST_F(AnalyticsTest, EventsAreStoredAndSurviveARestart) {
    Analytics::Initialize();
    uint64_t mark = Analytics::LastSequence();
    Analytics::SendProgression(ProgressionStatus::Start, "1.0.0", "3");
    now += 40;
    Analytics::SendProgression(ProgressionStatus::Fail, "1.0.0", "3");
    now += 55;
    Analytics::SendProgression(ProgressionStatus::Complete, "1.0.0", "3");

    auto sent = Analytics::Since(mark);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].status, ProgressionStatus::Fail);
    // 40 + 55 = 95 seconds after the start, which is the 18:04:45 expected in the listing below.
    EXPECT_EQ(sent[2].timeSeconds, 1714586590 + 95);
    EXPECT_EQ(sent[0].sequence + 2, sent[2].sequence);
    EXPECT_GT(sent[0].storedId, 0);

    Restart();
    Analytics::Initialize();
    auto stored = Analytics::StoredEvents();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].status, ProgressionStatus::Start);
    EXPECT_EQ(stored[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(stored[2].status, ProgressionStatus::Complete);
    EXPECT_EQ(stored[2].progression01, "1.0.0");
    EXPECT_EQ(stored[2].progression02, "3");
    // A sequence number belongs to one run, so rows read back from an earlier run carry 0. The #1
    // to #3 in the listing therefore cannot come from it.
    EXPECT_EQ(stored[0].sequence, 0u) << "an earlier run's event";
    EXPECT_EQ(Analytics::ListStored(),
              (std::vector<std::string>{"#1 2024-05-01 18:03:10 UTC start 1.0.0 3",
                                        "#2 2024-05-01 18:03:50 UTC fail 1.0.0 3",
                                        "#3 2024-05-01 18:04:45 UTC complete 1.0.0 3"}));
    EXPECT_TRUE(Analytics::Since(Analytics::LastSequence()).empty());
}

TEST_F(AnalyticsTest, ProgressionStringsAreStoredAsGiven) {
    Analytics::Initialize();
    // The quote would end an SQL string literal if the text were pasted into a statement, so it
    // reads back unchanged only when it is passed as data.
    const std::string odd = "1.0'; DROP TABLE analytics_events; --";
    Analytics::SendProgression(ProgressionStatus::Complete, odd, "");
    auto stored = Analytics::StoredEvents();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].progression01, odd);
    EXPECT_EQ(stored[0].progression02, "");
}

TEST_F(AnalyticsTest, TheSenderGetsEachStoredEvent) {
    Analytics::Initialize();
    std::vector<std::string> uploaded;
    Analytics::SetSender([&](const ProgressionEvent& e) { uploaded.push_back(Analytics::Describe(e)); });
    Analytics::SendProgression(ProgressionStatus::Start, "1.0.0", "12");
    ASSERT_EQ(uploaded.size(), 1u);
    EXPECT_EQ(uploaded[0], "#1 2024-05-01 18:03:10 UTC start 1.0.0 12");
}

TEST_F(AnalyticsTest, InMemoryTheRunStillSeesItsEvents) {
    Prefs::Close();  // no save file: the shared database is in memory
    Analytics::Initialize();
    uint64_t mark = Analytics::LastSequence();
    Analytics::SendProgression(ProgressionStatus::Start, "1.0.0", "1");
    EXPECT_EQ(Analytics::Since(mark).size(), 1u);
    EXPECT_EQ(Analytics::StoredEvents().size(), 1u);
}

TEST(AnalyticsNames, StatusNames) {
    EXPECT_STREQ(ProgressionStatusName(ProgressionStatus::Start), "start");
    EXPECT_STREQ(ProgressionStatusName(ProgressionStatus::Complete), "complete");
    EXPECT_STREQ(ProgressionStatusName(ProgressionStatus::Fail), "fail");
}

}  // namespace
