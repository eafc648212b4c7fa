/*
 * Checks scheduling, cancelling and delivery of local notifications, which Prefs keeps on disk
 * between runs. Send turns a delay into an absolute due time from WallClock, Pending lists what is
 * waiting, and Poll removes and returns whatever has fallen due. The fixture gives each test its
 * own save directory and a clock it can move. LocalNotifications, Prefs and WallClock are
 * process-wide, so they are reset around each test.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/Prefs.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

using namespace engine;
using platformtest::ScratchDir;

namespace {

constexpr int64_t kHour = 3600;

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
        LocalNotifications::Reset();
        // Read through this at each call, so adding to now moves the time that both Send and Poll
        // see.
        WallClock::Set([this] { return now; });
    }
    void TearDown() override {
        LocalNotifications::Reset();
        WallClock::Reset();
        Prefs::Close();
    }
    // Resets the in-memory state and reopens the same directory, so what Pending returns
    // afterwards must have come from the file. The replaced clock keeps running.
    void Restart() {
        LocalNotifications::Reset();
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    }
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // directory and ids from 1.
    ScratchDir dir;
    int64_t now = 1714586590;
};

TEST_F(LocalNotificationsTest, SendSchedulesFromNow) {
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    int id = LocalNotifications::Send(12 * kHour, "BRIMVALE", "Be The Smartest Brimvale Ever !!!", 5,
                                      Color(1, 1, 1, 1));
    EXPECT_GT(id, 0);
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, id);
    EXPECT_EQ(pending[0].dueSeconds, now + 12 * kHour);
    EXPECT_EQ(pending[0].title, "BRIMVALE");
    EXPECT_EQ(pending[0].text, "Be The Smartest Brimvale Ever !!!");
    EXPECT_EQ(pending[0].iconIndex, 5);
    EXPECT_EQ(pending[0].iconColour, Color::White());
}

TEST_F(LocalNotificationsTest, PendingOnesSurviveARestart) {
    LocalNotifications::Send(24 * kHour, "BRIMVALE", "Are You Ready For you Next Mission !!!", 2,
                             Color(0.25f, 0.5f, 0.75f, 1.0f));
    Restart();
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].dueSeconds, now + 24 * kHour);
    EXPECT_EQ(pending[0].text, "Are You Ready For you Next Mission !!!");
    EXPECT_EQ(pending[0].iconColour, Color(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(LocalNotificationsTest, CancelAllThenSendLeavesExactlyOne) {
    // Cancelling with nothing pending has to be harmless, since a first start does just that.
    LocalNotifications::CancelAll();
    LocalNotifications::Send(21 * kHour, "BRIMVALE", "first start", 0, Color::White());
    LocalNotifications::CancelAll();
    int second = LocalNotifications::Send(22 * kHour, "BRIMVALE", "second start", 1, Color::White());
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, second);
    EXPECT_EQ(pending[0].text, "second start");
    // The restart shows that the cancelled one is gone from the file as well, not only from
    // memory.
    Restart();
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

// After CancelAll and a restart no rows are left, so the next id cannot be worked out from the
// pending ones; the last id used has to be remembered in the file.
TEST_F(LocalNotificationsTest, IdsAreNeverReused) {
    int a = LocalNotifications::Send(10, "t", "a", 0, Color::White());
    LocalNotifications::CancelAll();
    Restart();
    int b = LocalNotifications::Send(10, "t", "b", 0, Color::White());
    EXPECT_GT(b, a);
}

TEST_F(LocalNotificationsTest, PollPopsWhatFellDueSoonestFirst) {
    LocalNotifications::Send(30, "t", "later", 0, Color::White());
    LocalNotifications::Send(10, "t", "soon", 0, Color::White());
    LocalNotifications::Send(10 * kHour, "t", "tomorrow", 0, Color::White());
    // The due times are now + 10, now + 30 and now + 36000. One second early returns nothing,
    // while the exact second counts as due.
    EXPECT_TRUE(LocalNotifications::Poll(now + 9).empty());
    auto due = LocalNotifications::Poll(now + 10);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].text, "soon");
    // Three hours on is 10800 seconds: past the 30 of "later" and short of the 36000 of
    // "tomorrow".
    due = LocalNotifications::Poll(now + 3 * kHour);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].text, "later");
    EXPECT_TRUE(LocalNotifications::Poll(now + 3 * kHour).empty()) << "each is shown once";
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    Restart();
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u) << "the shown ones are gone from the file too";
    EXPECT_EQ(LocalNotifications::Pending()[0].text, "tomorrow");
}

TEST_F(LocalNotificationsTest, PollWithoutATimeUsesTheWallClock) {
    LocalNotifications::Send(10, "BRIMVALE", "Are You Ready For you Next Mission !!!", 3, Color::White());
    EXPECT_TRUE(LocalNotifications::Poll().empty());
    // The lambda installed in SetUp picks up the new value, so the second Poll sees exactly the
    // due second.
    now += 10;
    auto due = LocalNotifications::Poll();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_TRUE(Debug::Contains("notifications: due"));
}

TEST_F(LocalNotificationsTest, OneThatFellDueWhileTheGameWasClosedShowsAtTheNextStart) {
    LocalNotifications::Send(12 * kHour, "BRIMVALE", "Dare It To Make It !!!", 4, Color::White());
    Restart();
    // Time moves on only after the restart: due at 12 hours, first polled at 13. An overdue
    // notification has to be returned, not thrown away.
    now += 13 * kHour;
    auto due = LocalNotifications::Poll();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].text, "Dare It To Make It !!!");
}

TEST_F(LocalNotificationsTest, ListPendingDescribesEachLine) {
    // 11 * 3600 + 59 * 60 = 43140 seconds, which the listing shows as 11h 59m. The clock stands
    // still, so the remaining time is exact.
    LocalNotifications::Send(11 * kHour + 59 * 60, "BRIMVALE", "Dare It To Make It !!!", 2, Color::White());
    auto lines = LocalNotifications::ListPending();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("#1 due ", 0), 0u) << lines[0];
    // The local date and time between "due" and this part are left unchecked; only the start and
    // the rest of the line are compared.
    EXPECT_NE(lines[0].find("(in 11h 59m) \"BRIMVALE\": \"Dare It To Make It !!!\" icon 2 colour 1 1 1 1"),
              std::string::npos)
        << lines[0];
}

TEST_F(LocalNotificationsTest, TheBindingHearsSendsAndCancels) {
    std::vector<std::string> heard;
    // A binding is a pair of callbacks, one for sends and one for cancels. It hears a CancelAll
    // even when nothing was pending.
    LocalNotifications::SetBinding({[&](const LocalNotification& n) { heard.push_back("send " + n.text); },
                                    [&] { heard.push_back("cancel"); }});
    LocalNotifications::CancelAll();
    LocalNotifications::Send(10, "t", "x", 0, Color::White());
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel", "send x"}));
}

// Uses no fixture, so it closes Prefs first and resets the clock and the notifications itself.
// Everything has to work with no file open: 1000 + 5 = 1005 is the due second.
TEST(LocalNotificationsInMemory, WorkWithoutASaveFile) {
    Prefs::Close();
    LocalNotifications::Reset();
    int64_t now = 1000;
    WallClock::Set([&] { return now; });
    LocalNotifications::CancelAll();
    EXPECT_GT(LocalNotifications::Send(5, "t", "x", 0, Color::White()), 0);
    EXPECT_EQ(LocalNotifications::Poll(1005).size(), 1u);
    WallClock::Reset();
    LocalNotifications::Reset();
    Prefs::Close();
}

}  // namespace
