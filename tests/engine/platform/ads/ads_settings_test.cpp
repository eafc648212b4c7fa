/*
 * Pins down how ad network settings are read from text, written back and chosen by case name.
 * Parse works on top of the values already in the object and must be all or nothing, while
 * FromCase starts again from the defaults. ToString serves as the yardstick for comparing two
 * whole settings objects.
 */
#include "engine/platform/ads/AdNetworkSettings.h"

#include <gtest/gtest.h>

using engine::AdNetworkSettings;

TEST(AdNetworkSettings, TextSetsTheNamedValuesAndLeavesTheRest) {
    AdNetworkSettings s;
    std::string error;
    // The pairs are separated by a comma with a space, by two spaces and by one space; all three
    // must work.
    ASSERT_TRUE(AdNetworkSettings::Parse("failLoads=1, loadSeconds=0.25  closeEarlyAfterSeconds=2 rewardType=gems", s, error))
        << error;
    EXPECT_TRUE(s.failLoads);
    EXPECT_DOUBLE_EQ(s.loadSeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.closeEarlyAfterSeconds, 2.0);
    EXPECT_EQ(s.rewardType, "gems");
    EXPECT_FALSE(s.failShows);
    EXPECT_DOUBLE_EQ(s.videoSeconds, 5.0);

    // Starts from the defaults, so every value that differs from them has to come through the
    // text.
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
    // Each text is paired with a fragment its error must contain. The numeric limits are probed
    // from both sides: below zero, and above 3600 for seconds or 1000000 for the reward. In the
    // last entry the escape ends before the m, which is no hex digit, so the word holds control
    // character 1.
    const Case cases[] = {
        {"failLoads=maybe", "0 or 1"},
        {"loadSeconds=-1", "0 or more"},
        {"videoSeconds=abc", "0 or more"},
        {"rewardAmount=nan", "a number"},
        {"speed=3", "unknown ad network setting 'speed=3'"},
        {"failShows", "is not key=value"},
        {"=1", "is not key=value"},
        {"rewardType=", "a word"},
        // Settings no network could have: a negative reward, waits of years, a close button
        // that would never show.
        {"rewardAmount=-5", "0 or more"},
        {"rewardAmount=1e300", "at most 1000000"},
        {"loadSeconds=1e300", "at most 3600"},
        {"videoSeconds=86400", "at most 3600"},
        {"closeButtonAfterSeconds=1e9", "at most 3600"},
        {"closeEarlyAfterSeconds=1e9", "at most 3600"},
        {"rewardAfterCloseSeconds=7200", "at most 3600"},
        {"rewardType=g\x01ms", "printable"},
    };
    for (const Case& c : cases) {
        AdNetworkSettings s;
        // Set away from its default, so a failed Parse that reset the object would show up just as
        // one that wrote to it.
        s.failShows = true;
        std::string error;
        // A good pair goes first: if Parse stored values as it read them, loadSeconds would be 9
        // by the time the bad pair failed, not the default 1.5.
        EXPECT_FALSE(AdNetworkSettings::Parse(std::string("loadSeconds=9 ") + c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
        EXPECT_DOUBLE_EQ(s.loadSeconds, 1.5) << c.text;
        EXPECT_TRUE(s.failShows) << c.text;
    }
}

TEST(AdNetworkSettings, TheNamedCasesSetTheirFaultOverTheDefaults) {
    struct Case {
        const char* name;
        const char* text;  // the same settings as text
    };
    const Case cases[] = {
        {"normal", ""},
        {"close-before-reward", "rewardAfterCloseSeconds=0.25"},
        {"load-fails", "failLoads=1"},
        {"show-fails", "failShows=1"},
        {"close-early", "closeEarlyAfterSeconds=2"},
    };
    for (const Case& c : cases) {
        AdNetworkSettings named;
        named.loadSeconds = 9.0;  // a case starts from the defaults, not from what was there
        ASSERT_TRUE(AdNetworkSettings::FromCase(c.name, named)) << c.name;
        AdNetworkSettings parsed;
        std::string error;
        ASSERT_TRUE(AdNetworkSettings::Parse(c.text, parsed, error)) << error;
        EXPECT_EQ(named.ToString(), parsed.ToString()) << c.name;
        EXPECT_NE(std::string(AdNetworkSettings::CaseNames()).find(c.name), std::string::npos);
    }
    AdNetworkSettings s;
    // Case names and key=value texts are separate languages: FromCase refuses an unknown name and
    // also a text that Parse would accept.
    EXPECT_FALSE(AdNetworkSettings::FromCase("slow", s));
    EXPECT_FALSE(AdNetworkSettings::FromCase("failLoads=1", s));
}
