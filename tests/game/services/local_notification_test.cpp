// The reminder notification: its delay and message by the hour of the start, the one pending
// after several starts, and the banner that shows it when it falls due during play.
#include "ServicesFixture.h"

#include "engine/core/Random.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/Prefs.h"
#include "game/services/Android_IOS_Local_Push_Notification.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/ServicesDriver.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <sstream>

using servicestest::Strings;

namespace {

constexpr int64_t kHour = 3600;
// The tests compare these texts character for character, so wording changed in the behaviour must
// change here too.
const std::string kMessage1 = "Are You Ready For you Next Mission !!!";
const std::string kMessage2 = "Dare It To Make It !!!";
const std::string kMessage3 = "Be The Smartest Brimvale Ever !!!";

// Seconds of a local wall time on a winter day (no clock change within a day of it).
int64_t LocalTime(int day, int hour, int minute) {
    // struct tm counts years from 1900 and months from 0, so this is January 2024. With tm_isdst
    // at -1, mktime works out from the local zone whether summer time applies, which keeps the
    // result right in whatever zone the tests run.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return int64_t(std::mktime(&tm));
}

// Day, hour and minute are zero-padded and run from largest to smallest, so within one month two
// of these strings compare as text in time order: "15 20:59" < "16 09:00".
std::string LocalClock(int64_t seconds) {
    std::time_t t = std::time_t(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d %H:%M", &tm);
    return buf;
}

class ReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Prefs::Close();
        engine::Prefs::DeleteAll();
        servicestest::ResetServices();
        engine::DeviceInfo::ResetOverrides();
        // A fixed seed makes the drawn delays and icons the same on each run of a test.
        engine::Random::InitState(2024);
        // The lambda reads the fixture's field at each call, so a test moves the wall clock just
        // by assigning to now. Advancing the world leaves this clock where it is.
        engine::WallClock::Set([this] { return now; });
    }
    void TearDown() override {
        servicestest::ResetServices();
        engine::DeviceInfo::ResetOverrides();
    }
    // One start of the behaviour, as each run of the app makes one.
    Android_IOS_Local_Push_Notification* Start(bool testing = false) {
        engine::GameObject* go = game::services::CreateLocalNotificationObject(testing);
        // Callers read the hour, the icon and the pending list straight after this, so the new
        // object gets its frame here first.
        world.Advance(1);
        return go->GetComponent<Android_IOS_Local_Push_Notification>();
    }

    // Declared before world, so it is destroyed after it and the clock still has a value to read
    // while the world is torn down.
    int64_t now = LocalTime(15, 12, 0);
    engine::World world;
};

TEST_F(ReminderTest, TheDelayAndMessageFollowTheHourOfTheStart) {
    struct Case {
        int hour, minute;
        bool testing;
        const std::string* message;
        const char* dueEarliest;  // local "day hh:mm"
        const char* dueLatest;
    };
    // Starts from 21:00 to 8:59 wait 12 hours, those from 9:00 to 12:59 wait 24, and those from
    // 13:00 to 20:59 wait a drawn 21, 22 or 23. Hence 13:00 may fall due from 10:00 to 12:00 the
    // next day, while the other rows have equal bounds. Rows sit on either side of the changes at
    // 9 and 13. Test mode ignores the hour: first message, ten seconds.
    const Case cases[] = {
        {0, 0, false, &kMessage3, "15 12:00", "15 12:00"},
        {8, 59, false, &kMessage3, "15 20:59", "15 20:59"},
        {9, 0, false, &kMessage1, "16 09:00", "16 09:00"},
        {12, 59, false, &kMessage1, "16 12:59", "16 12:59"},
        {13, 0, false, &kMessage2, "16 10:00", "16 12:00"},
        {20, 30, false, &kMessage2, "16 17:30", "16 19:30"},
        {21, 0, false, &kMessage3, "16 09:00", "16 09:00"},
        {23, 10, false, &kMessage3, "16 11:10", "16 11:10"},
        {3, 0, true, &kMessage1, "15 03:00", "15 03:00"},  // plus 10 s
        {22, 0, true, &kMessage1, "15 22:00", "15 22:00"},
    };
    for (const Case& c : cases) {
        now = LocalTime(15, c.hour, c.minute);
        Android_IOS_Local_Push_Notification* n = Start(c.testing);
        const std::string label = std::to_string(c.hour) + ":" + std::to_string(c.minute) + (c.testing ? " test" : "");
        EXPECT_EQ(n->currentHour, c.hour) << label;
        auto pending = engine::LocalNotifications::Pending();
        ASSERT_EQ(pending.size(), 1u) << label;
        const engine::LocalNotification& p = pending[0];
        EXPECT_EQ(p.title, "BRIMVALE") << label;
        EXPECT_EQ(p.text, *c.message) << label;
        // The icon is drawn at random, so it is checked against the behaviour's own record of the
        // draw.
        EXPECT_EQ(p.iconIndex, n->randomNotificatinIcon) << label;
        EXPECT_EQ(p.iconColour, engine::Color(1, 1, 1, 1)) << label;
        // The clock has not moved since the start, so this difference is the exact delay.
        const int64_t delay = p.dueSeconds - now;
        if (c.testing) {
            EXPECT_EQ(delay, 10) << label;
        } else {
            EXPECT_EQ(delay % kHour, 0) << label;
            EXPECT_GE(LocalClock(p.dueSeconds), c.dueEarliest) << label;
            EXPECT_LE(LocalClock(p.dueSeconds), c.dueLatest) << label;
        }
        engine::Destroy(n->gameObject());
    }
}

TEST_F(ReminderTest, OutsideTestModeEveryReminderFallsInDaytime) {
    for (int hour = 0; hour < 24; ++hour) {
        // Delays are whole hours, so the minute of the start carries over to the due time and the
        // two ends of each hour cover what lies between. The limits are both reached: 21:00 plus
        // 12 hours gives 09:00, and 8:59 plus 12 gives 20:59.
        for (int minute : {0, 59}) {
            now = LocalTime(15, hour, minute);
            Start();
            const int64_t due = engine::LocalNotifications::Pending().at(0).dueSeconds;
            // Drops the day and its space, leaving "hh:mm".
            const std::string clock = LocalClock(due).substr(3);
            EXPECT_GE(clock, "09:00") << hour << ":" << minute;
            EXPECT_LE(clock, "20:59") << hour << ":" << minute;
        }
    }
}

TEST_F(ReminderTest, TheAfternoonDelayAndTheIconAreDrawnUniformly) {
    // Any hour from 13 to 20 would do, as only those draw their delay.
    now = LocalTime(15, 16, 0);
    std::set<int64_t> delays;
    std::set<int> icons;
    // With six equally likely icons, 80 draws miss one about three times in a million, and the
    // seed settles the outcome. Comparing whole sets also catches a value outside the range.
    for (int i = 0; i < 80; ++i) {
        Android_IOS_Local_Push_Notification* n = Start();
        delays.insert(n->lastDelaySeconds() / kHour);
        icons.insert(n->randomNotificatinIcon);
    }
    EXPECT_EQ(delays, (std::set<int64_t>{21, 22, 23}));
    EXPECT_EQ(icons, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ReminderTest, TwoStartsLeaveOnePendingFromTheSecond) {
    now = LocalTime(15, 8, 0);
    Start();
    now = LocalTime(15, 10, 0);
    Start();
    auto pending = engine::LocalNotifications::Pending();
    // The 8:00 start is due at 20:00, still ahead at 10:00, so it would be listed too had the
    // second start not replaced it. The text and the 24-hour delay identify the survivor as the
    // second.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].text, kMessage1);
    EXPECT_EQ(pending[0].dueSeconds, now + 24 * kHour);

    // Kept in the game's database: a new run still finds exactly that one.
    engine::LocalNotifications::Reset();
    pending = engine::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].text, kMessage1);

    std::ostringstream out;
    game::services::PrintPendingNotifications(out);
    const std::string listed = out.str();
    EXPECT_NE(listed.find("\"BRIMVALE\": \"" + kMessage1 + "\""), std::string::npos) << listed;
    // One line for the one reminder, with no heading.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1);
}

TEST_F(ReminderTest, NothingPendingIsSaidSo) {
    std::ostringstream listed;
    game::services::PrintPendingNotifications(listed);
    EXPECT_EQ(listed.str(), "no reminder notification is pending\n");
}

TEST_F(ReminderTest, AReminderDueDuringPlayShowsAsABannerForAFewSeconds) {
    engine::GameObject* overlayObj = game::services::CreateServiceOverlayObject();
    ServiceOverlay* overlay = overlayObj->GetComponent<ServiceOverlay>();
    Start(true);
    // Two seconds of frames pass, but the wall clock stands still, so the reminder is no nearer.
    world.AdvanceSeconds(2.0);
    EXPECT_FALSE(overlay->bannerShown());

    // Lands exactly on the due second, which already counts as due.
    now += 10;
    world.Advance(1);
    EXPECT_TRUE(overlay->bannerShown());
    EXPECT_EQ(overlay->bannerTitle(), "BRIMVALE");
    EXPECT_EQ(overlay->bannerText(), kMessage1);
    EXPECT_TRUE(engine::LocalNotifications::Pending().empty());

    nlohmann::json j;
    game::services::DumpAds(j);
    EXPECT_EQ(j["notifications"]["banner"]["text"], kMessage1);
    EXPECT_TRUE(j["notifications"]["pending"].empty());

    // The banner's time runs on the world's frames, so it ends although now is unchanged.
    world.AdvanceSeconds(ServiceOverlay::kBannerSeconds + 0.1);
    EXPECT_FALSE(overlay->bannerShown());
}

TEST_F(ReminderTest, RemindersDueTogetherShowOneAfterAnother) {
    ServiceOverlay* overlay = game::services::CreateServiceOverlayObject()->GetComponent<ServiceOverlay>();
    // Sent directly, because starts of the behaviour would leave just one pending.
    engine::LocalNotifications::Send(5, "BRIMVALE", "first", 0, engine::Color::White());
    engine::LocalNotifications::Send(6, "BRIMVALE", "second", 1, engine::Color::White());
    now += 60;
    world.Advance(1);
    EXPECT_EQ(overlay->bannerText(), "first");
    // The banner on screen is not counted among those waiting.
    EXPECT_EQ(overlay->bannersWaiting(), 1u);
    // The second banner gets its own full time from when the first ends, so the same wait is
    // needed again below.
    world.AdvanceSeconds(ServiceOverlay::kBannerSeconds + 0.05);
    EXPECT_EQ(overlay->bannerText(), "second");
    world.AdvanceSeconds(ServiceOverlay::kBannerSeconds + 0.05);
    EXPECT_FALSE(overlay->bannerShown());
}

TEST_F(ReminderTest, TheDumpListsPendingRemindersWithTheirDueTimes) {
    now = LocalTime(15, 23, 10);
    Start();
    nlohmann::json j;
    game::services::DumpAds(j);
    const auto& pending = j["notifications"]["pending"];
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["text"], kMessage3);
    // The absolute due time in seconds; inSeconds is the same moment counted from the current
    // clock, a full 43200 here because the clock has not moved. 23:10 plus 12 hours crosses
    // midnight, so the local date is the 16th.
    EXPECT_EQ(pending[0]["due"], now + 12 * kHour);
    EXPECT_EQ(pending[0]["inSeconds"], 12 * kHour);
    EXPECT_EQ(pending[0]["dueLocal"], "2024-01-16 11:10:00");
    // No ad is started in this test, and the dump still carries its ad part.
    EXPECT_EQ(j["ad"]["state"], "none");
}

}  // namespace
