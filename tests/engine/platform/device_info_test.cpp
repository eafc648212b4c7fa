/*
 * Checks what DeviceInfo reports on a Linux desktop, how overrides replace those values, and how
 * the local hour and screen size follow WallClock and Screen. Overrides and the clock are
 * process-wide, so the fixture clears both after each test.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Screen.h"
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {

class DeviceInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        DeviceInfo::ResetOverrides();
        WallClock::Reset();
    }
};

TEST_F(DeviceInfoTest, DesktopDefaultsDescribeTheMachine) {
    EXPECT_EQ(DeviceInfo::GraphicsVersion(), "none");
    EXPECT_EQ(DeviceInfo::AppVersion(), "1.0.0");
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // model text may vary by machine.
    EXPECT_EQ(DeviceInfo::DeviceModel().rfind("Desktop", 0), 0u) << DeviceInfo::DeviceModel();
    EXPECT_NE(DeviceInfo::OperatingSystem().find("Linux"), std::string::npos) << DeviceInfo::OperatingSystem();
    int hour = DeviceInfo::LocalHour();
    EXPECT_GE(hour, 0);
    EXPECT_LE(hour, 23);
}

TEST_F(DeviceInfoTest, OverridesStickUntilReset) {
    DeviceInfo::SetGraphicsVersion("OpenGL ES 2.0 Mali-400");
    DeviceInfo::SetDeviceModel("Pixel 3a");
    DeviceInfo::SetOperatingSystem("Android OS 11 / API-30");
    DeviceInfo::SetAppVersion("2.3.1");
    DeviceInfo::SetLocalHour(8);
    EXPECT_EQ(DeviceInfo::GraphicsVersion(), "OpenGL ES 2.0 Mali-400");
    EXPECT_EQ(DeviceInfo::DeviceModel(), "Pixel 3a");
    EXPECT_EQ(DeviceInfo::OperatingSystem(), "Android OS 11 / API-30");
    EXPECT_EQ(DeviceInfo::AppVersion(), "2.3.1");
    EXPECT_EQ(DeviceInfo::LocalHour(), 8);
    // Passing nullopt lifts the hour override alone; the graphics version set above has to stay.
    DeviceInfo::SetLocalHour(std::nullopt);
    EXPECT_NE(DeviceInfo::GraphicsVersion(), "none");
    DeviceInfo::ResetOverrides();
    EXPECT_EQ(DeviceInfo::GraphicsVersion(), "none");
    EXPECT_EQ(DeviceInfo::AppVersion(), "1.0.0");
}

TEST_F(DeviceInfoTest, LocalHourFollowsTheWallClock) {
    // Build a wall time that is 20:30 local, whatever the machine's zone.
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 20;
    local.tm_min = 30;
    // A negative value lets mktime work out whether daylight saving applies on that date, so 20:30
    // is right in zones with and without it.
    local.tm_isdst = -1;
    int64_t t = int64_t(std::mktime(&local));
    WallClock::Set([t] { return t; });
    EXPECT_EQ(DeviceInfo::LocalHour(), 20);
    // 20:30 plus four hours is 00:30, so the hour has to wrap to 0 and not reach 24.
    WallClock::Set([t] { return t + 4 * 3600; });
    EXPECT_EQ(DeviceInfo::LocalHour(), 0);
}

TEST_F(DeviceInfoTest, ScreenSizeIsTheScreens) {
    // TearDown does not restore Screen, so the test saves the size and puts it back itself.
    int w = Screen::width(), h = Screen::height();
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(DeviceInfo::ScreenWidth(), 1080);
    EXPECT_EQ(DeviceInfo::ScreenHeight(), 1920);
    Screen::SetSize(w, h);
}

}  // namespace
