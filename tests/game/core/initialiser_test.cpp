// Start-up: the saved values, the platform flags, the physics-step rule for weak graphics
// devices, the analytics object, the pulsing label and the load of the gameplay scene.
#include "support/game/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/Initialiser.h"
#include "game/core/StaticChecks.h"

#include <gtest/gtest.h>

#include <climits>

using testing_support::GameplayFixture;

namespace {

int PlatformFlagsSet() {
    return int(StaticChecks::platformAndroid) + int(StaticChecks::platformIOS) + int(StaticChecks::platformEditor);
}

}  // namespace

TEST(Initialiser, FirstLaunchStartsFromDefaultsOnLevelOne) {
    GameplayFixture f;
    EXPECT_TRUE(StaticChecks::platformEditor);
    f.LoadStartup();

    EXPECT_EQ(StaticChecks::musicOnOrOff, 1);
    EXPECT_EQ(StaticChecks::vibrateOnOrOff, 1);
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 1);
    EXPECT_EQ(StaticChecks::currentLevel, 1);
    EXPECT_EQ(StaticChecks::totalCoins, 0);
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 0);
    EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 0);
    EXPECT_EQ(StaticChecks::isRandomColorsSkinSelected, 0);
    EXPECT_FALSE(StaticChecks::canShowLevelSkipPopup);
    // Loading reads the store and writes nothing.
    EXPECT_TRUE(engine::Prefs::All().empty());

    // The desktop build behaves as the Android build: exactly one flag, and no longer the editor.
    EXPECT_EQ(PlatformFlagsSet(), 1);
    EXPECT_TRUE(StaticChecks::platformAndroid);
    EXPECT_FALSE(StaticChecks::platformEditor);

    ASSERT_EQ(f.gameplayLoads(), 0);
    f.Frames(1);
    EXPECT_EQ(f.gameplayLoads(), 1);
    EXPECT_EQ(f.world().activeScene(), 1);
}

TEST(Initialiser, SavedProgressIsLoadedAndTheHighestLevelIsOpened) {
    GameplayFixture f;
    engine::Prefs::SetInt("musicOnOrOff", 0);
    engine::Prefs::SetInt("vibrateOnOrOff", 0);
    engine::Prefs::SetInt("HighestUnlockedLevel", 7);
    engine::Prefs::SetInt("totalCoins", 4321);
    engine::Prefs::SetInt("currentSelectedSkin", 3);
    engine::Prefs::SetInt("isSkinsUnlocked3", 1);
    engine::Prefs::SetInt("isAllSkinsUnlocked", 1);
    StaticChecks::currentLevel = 3;      // the level played last time is not what opens
    StaticChecks::canShowLevelSkipPopup = true;
    f.LoadStartup();

    EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
    EXPECT_EQ(StaticChecks::vibrateOnOrOff, 0);
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 7);
    EXPECT_EQ(StaticChecks::currentLevel, 7);
    EXPECT_EQ(StaticChecks::totalCoins, 4321);
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 3);
    EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 1);
    EXPECT_FALSE(StaticChecks::canShowLevelSkipPopup);
}

TEST(Initialiser, WeakGraphicsDevicesGetTheSlowerPhysicsStep) {
    struct Case {
        const char* graphics;
        float timeScale;
        float expectedStep;
    };
    const Case cases[] = {
        {"OpenGL ES 2.0 Mali-400 MP", 1.0f, 0.04f},
        {"OpenGL ES 2.0", 1.0f, 0.04f},
        {"Adreno OpenGL ES 2.0 V@45", 0.5f, 0.02f},  // time scale x 0.04
        {"OpenGL ES 3.2 Mesa 22.3.6", 1.0f, 0.02f},  // later versions keep the engine's step
        {"opengl es 2.0", 1.0f, 0.02f},              // the test is case-sensitive
        {"none", 1.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphics);
        GameplayFixture f;
        engine::DeviceInfo::SetGraphicsVersion(c.graphics);
        engine::Time::SetTimeScale(c.timeScale);
        f.LoadStartup();
        EXPECT_EQ(StaticChecks::deviceGraphicApi, c.graphics);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c.expectedStep);
    }
}

TEST(Initialiser, AnalyticsObjectFollowsTheBuildSettings) {
    struct Case {
        bool collect;
        bool tessik;
        bool active;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        GameplayFixture f;
        StaticChecks::canCollectAnalyticsData = c.collect;
        StaticChecks::isTestingWithTessik = c.tessik;
        f.LoadStartup();
        engine::GameObject* sdk = f.Find("analyticsSdk");
        ASSERT_NE(sdk, nullptr);
        EXPECT_EQ(sdk->activeSelf(), c.active) << "collect " << c.collect << " tessik " << c.tessik;
    }
}

TEST(Initialiser, BadStoredValuesAreTamedWithALogLine) {
    struct Case {
        const char* key;
        int stored;
        int* field;
        int expected;
    };
    const Case cases[] = {
        {"musicOnOrOff", 7, &StaticChecks::musicOnOrOff, 1},
        {"vibrateOnOrOff", -1, &StaticChecks::vibrateOnOrOff, 1},
        {"HighestUnlockedLevel", -4, &StaticChecks::HighestUnlockedLevel, 1},
        {"HighestUnlockedLevel", 0, &StaticChecks::HighestUnlockedLevel, 1},
        {"HighestUnlockedLevel", INT_MAX, &StaticChecks::HighestUnlockedLevel, Initialiser::kHighestLevelAccepted},
        {"currentSelectedSkin", -3, &StaticChecks::currentSelectedSkin, 0},
        // Never bought: the father must not wear it until the skins menu is opened.
        {"currentSelectedSkin", 3, &StaticChecks::currentSelectedSkin, 0},
        // Shown and banked from zero.
        {"totalCoins", -50, &StaticChecks::totalCoins, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        GameplayFixture f;
        engine::Debug::Clear();
        engine::Prefs::SetInt(c.key, c.stored);
        f.LoadStartup();
        EXPECT_EQ(*c.field, c.expected);
        EXPECT_TRUE(engine::Debug::Contains(std::string("Saved value ") + c.key));
        // The store keeps what it had: fixing it is the game's next valid write.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, 12345), c.stored);
    }
    // A huge level still opens, and its next level has a number.
    EXPECT_LT(Initialiser::kHighestLevelAccepted, INT_MAX - 1000);
}

TEST(Initialiser, ValuesInRangeAreTakenAsTheyAre) {
    GameplayFixture f;
    engine::Debug::Clear();
    engine::Prefs::SetInt("HighestUnlockedLevel", 250);
    engine::Prefs::SetInt("totalCoins", 0);
    engine::Prefs::SetInt("currentSelectedSkin", 4);
    engine::Prefs::SetInt("isSkinsUnlocked4", 2);  // odd, but any non-zero flag is owned
    f.LoadStartup();
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 250);
    EXPECT_EQ(StaticChecks::totalCoins, 0);
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 4);
    EXPECT_FALSE(engine::Debug::Contains("Saved value"));
}

// Scene 0 stays up while the gameplay scene loads; here no gameplay scene exists, so the
// start-up screen can be watched for as long as the test likes.
TEST(Initialiser, LoadingLabelPulsesWithATwoSecondPeriod) {
    GameplayFixture::ResetGlobals();
    engine::World world;
    engine::Debug::SetEcho(false);
    engine::Text* label = nullptr;
    world.RegisterScene(0, "Startup", [&] {
        engine::GameObject* l = engine::GameObject::Create("loadingText");
        label = l->AddComponent<engine::Text>();
        label->color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
        engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>()->loadingText = label;
    });
    world.LoadScene(0);

    struct Sample {
        double at;
        float alpha;
    };
    const Sample samples[] = {{0.25, 0.25f}, {0.5, 0.5f}, {1.0, 1.0f}, {1.5, 0.5f}, {2.0, 0.0f}, {2.75, 0.75f}};
    double now = 0.0;
    for (const Sample& s : samples) {
        // 0.25 s steps of 15 frames at 60 fps land exactly on each sample time.
        world.Advance(int((s.at - now) * 60.0 + 0.5), 60.0);
        now = s.at;
        EXPECT_EQ(label->text, "Loading...");
        // Never fainter than kLoadingFaintest: it stays readable on the purple.
        const float shown = Initialiser::kLoadingFaintest + (1.0f - Initialiser::kLoadingFaintest) * s.alpha;
        EXPECT_NEAR(label->color.a, shown, 1e-3f) << "at " << s.at << " s";
        EXPECT_FLOAT_EQ(label->color.r, 0.2f);
        EXPECT_FLOAT_EQ(label->color.g, 0.4f);
        EXPECT_FLOAT_EQ(label->color.b, 0.6f);
    }
}
