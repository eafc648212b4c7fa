#include "engine/platform/ads/AdNetworkSettings.h"

#include <gtest/gtest.h>

using engine::AdNetworkSettings;

TEST(AdNetworkSettings, TextSetsTheNamedValuesAndLeavesTheRest) {
    AdNetworkSettings s;
    std::string error;
    ASSERT_TRUE(AdNetworkSettings::Parse("failLoads=1, loadSeconds=0.25  closeEarlyAfterSeconds=2 rewardType=gems", s, error))
        << error;
    EXPECT_TRUE(s.failLoads);
    EXPECT_DOUBLE_EQ(s.loadSeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.closeEarlyAfterSeconds, 2.0);
    EXPECT_EQ(s.rewardType, "gems");
    EXPECT_FALSE(s.failShows);
    EXPECT_DOUBLE_EQ(s.videoSeconds, 5.0);

    AdNetworkSettings back;
    ASSERT_TRUE(AdNetworkSettings::Parse(s.ToString(), back, error)) << error;
    EXPECT_EQ(back.ToString(), s.ToString());
    ASSERT_TRUE(AdNetworkSettings::Parse("", back, error));
}

TEST(AdNetworkSettings, ABadPairChangesNothingAndSaysWhatIsAccepted) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"failLoads=maybe", "0 or 1"},
        {"loadSeconds=-1", "0 or more"},
        {"videoSeconds=abc", "0 or more"},
        {"rewardAmount=nan", "a number"},
        {"speed=3", "unknown ad network setting 'speed=3'"},
        {"failShows", "is not key=value"},
        {"=1", "is not key=value"},
        {"rewardType=", "a word"},
    };
    for (const Case& c : cases) {
        AdNetworkSettings s;
        s.failShows = true;
        std::string error;
        EXPECT_FALSE(AdNetworkSettings::Parse(std::string("loadSeconds=9 ") + c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
        EXPECT_DOUBLE_EQ(s.loadSeconds, 1.5) << c.text;
        EXPECT_TRUE(s.failShows) << c.text;
    }
}
