// The gameplay scene's set-up, Play, the settings toggles, the menus, the internet check, the
// pop-up box and the timed actions, driven through a fixture scene.
#include "support/game/GameplayFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/InternetProbe.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/LevelProgressHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using testing_support::GameplayFixture;
using testing_support::On;
using testing_support::Scene;
using Strings = std::vector<std::string>;

TEST(GameplaySetup, TheFixtureWiresEveryField) {
    Scene s(2);
    // The tables pair a name with a pointer to member, and .*field reads that member on this
    // manager. An unset reference tests false, and the printed name tells which one. A field left
    // out of the tables is not checked here.
    for (const auto& [name, field] : GameplayManager::PanelAndButtonFields()) EXPECT_TRUE(s.gm().*field) << name;
    for (const auto& [name, field] : GameplayManager::ReferenceFields()) EXPECT_TRUE(s.gm().*field) << name;
    for (const auto& [name, field] : GameplayManager::TextFields()) EXPECT_TRUE(s.gm().*field) << name;
}

TEST(GameplaySetup, ResetsTheAttemptAndLabelsTheLevel) {
    // The flags start as a finished attempt would leave them. They are static and survive a scene
    // load, so set-up has to put them back itself.
    Scene s(4, [] {
        StaticChecks::isLevelFinish = true;
        StaticChecks::canCheckForGameOver = false;
    });
    GameplayManager& gm = s.gm();

    EXPECT_FALSE(StaticChecks::isLevelFinish);
    EXPECT_TRUE(StaticChecks::canCheckForGameOver);
    EXPECT_EQ(gm.collectedCoins, 0);
    EXPECT_EQ(gm.collectedItemAsCoin, 0);
    EXPECT_EQ(gm.rewardReachedByNumberX, 0);
    EXPECT_TRUE(gm.can2xCoins);
    // A fill of 1 is a full life bar.
    EXPECT_FLOAT_EQ(gm.playerLifeStatusBarFillImage->fillAmount(), 1.0f);

    EXPECT_TRUE(On(gm.canvasRef));
    for (auto* off : {&gm.PlayerLifeStatusParent, &gm.collectedCoinsStatusParent, &gm.collectedItemAsCoinStatusParent,
                      &gm.cheerUpDialogueParent, &gm.speedMovingLinesEfx, &gm.playerLifeStatusBarParent}) {
        EXPECT_FALSE(On(*off));
    }
    EXPECT_EQ(gm.levelAtGameplayTxt->text, "Level 4");
    EXPECT_FALSE(On(gm.levelAtGameplayTxt));
    EXPECT_EQ(gm.currentLevelTxt->text, "Level 4");
    // Set-up copies the default image's colour to the whole group, so the test compares with that
    // image and not with a fixed colour.
    for (const auto& img : gm.bgSameColorImages) EXPECT_EQ(img->color, gm.bgColorDefaultImage->color);

    const Strings words = {"SMOOTH!", "PERFECT!", "AMAZING!", "NICE!",  "AWESOME!",  "BRILIANT!",
                           "EXCELLENT!", "FANTASTIC!", "GREAT!", "PERFECT!", "SUPERBB!", "WOOOOW!"};
    // The whole list is compared, order and the repeated "PERFECT!" included, so any change to the
    // words has to be made here too.
    EXPECT_EQ(gm.cheerUpDialogues, words);
    EXPECT_EQ(gm.camZoomOutPos, engine::Vec3(0, 100, -90));
    EXPECT_EQ(gm.camZoomInPos, engine::Vec3(0, 40, -40));

    // Level 4 is past the tap hint's levels (TheTapHintAndRingShowOnlyInTheFirstLevels); the
    // saved settings are applied silently.
    for (const auto& o : gm.userOnboardingObjs) EXPECT_FALSE(On(o));
    EXPECT_TRUE(s.f.TakeSounds().empty());
    // Applying the settings must not store them: not a single key may exist after set-up.
    EXPECT_TRUE(engine::Prefs::All().empty());

    // The loading screen is up for a second, then the main menu waits.
    EXPECT_TRUE(On(gm.loadingScreenParent));
    EXPECT_TRUE(gm.isLoading);
    // Slightly more than the one second, so that the step size of the frames cannot leave the
    // screen up.
    s.f.Seconds(1.05);
    EXPECT_FALSE(On(gm.loadingScreenParent));
    EXPECT_FALSE(gm.isLoading);
    // Long enough to show that later levels stay in the menu until Play is pressed, unlike level
    // 1, which starts by itself.
    s.f.Seconds(3.0);
    EXPECT_TRUE(On(gm.mainMenuParent));
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_TRUE(s.f.TakeSounds().empty());
}

TEST(GameplaySetup, LevelOnePressesPlayByItselfAfterOneSecond) {
    Scene s(1);
    GameplayManager& gm = s.gm();
    // The tap hint objects are off here even though level 1 is the first level, so the rule for
    // the first levels has this exception.
    for (const auto& o : gm.userOnboardingObjs) EXPECT_FALSE(On(o));

    // The two waits close in on the one-second mark: at 0.95 s nothing has happened, and at 1.05 s
    // Play has been pressed.
    s.f.Seconds(0.95);
    EXPECT_TRUE(On(gm.mainMenuParent));
    EXPECT_TRUE(s.f.TakeSounds().empty());

    s.f.Seconds(0.1);  // Play, pressed by the "initialisation" action
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(s.f.TakeAnalytics(), Strings{"start 1"});
    EXPECT_FALSE(On(gm.mainMenuParent));
    EXPECT_TRUE(On(gm.loadingScreenParent));
    EXPECT_TRUE(gm.isLoading);
    // Level 1 plays without the coin counter and the life bar.
    EXPECT_FALSE(On(gm.collectedCoinsStatusParent));
    EXPECT_FALSE(On(gm.playerLifeStatusBarParent));
    EXPECT_FALSE(StaticChecks::canManualControl);

    // Play starts a second of loading of its own, so control arrives about two seconds after the
    // scene opens.
    s.f.Seconds(1.05);  // "gameStart"
    EXPECT_FALSE(On(gm.loadingScreenParent));
    EXPECT_FALSE(gm.isLoading);
    EXPECT_TRUE(StaticChecks::canManualControl);
    EXPECT_TRUE(HumanAnimController::walk);
}

TEST(GameplaySetup, LaterLevelsShowTheCoinCounterAndTheLifeBarForTwoSeconds) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    // Lets the loading second of set-up run out first, so that its end cannot mix with the timers
    // started by Play.
    s.f.Seconds(1.5);
    gm.PlayBtnFunc();
    EXPECT_TRUE(On(gm.collectedCoinsStatusParent));
    EXPECT_TRUE(On(gm.playerLifeStatusBarParent));
    // The bar's two seconds are bracketed by 1.9 s, still shown, and 2.1 s, gone. The game start,
    // one second after Play, falls inside the first wait, so control is already on.
    s.f.Seconds(1.9);
    EXPECT_TRUE(On(gm.playerLifeStatusBarParent));
    EXPECT_TRUE(StaticChecks::canManualControl);
    s.f.Seconds(0.2);
    EXPECT_FALSE(On(gm.playerLifeStatusBarParent));
    EXPECT_TRUE(On(gm.collectedCoinsStatusParent));
}

TEST(GameplaySetup, PlayPaintsTheProgressBarWithTheLevelsKeyAndShowsIt) {
    struct Case {
        int level;
        int key;
    };
    // The key is the level minus one, wrapped at the gradient's four keys: level 4 gives 3, level
    // 5 starts over at 0, and level 7 gives 6 % 4 = 2.
    for (Case c : {Case{1, 0}, Case{4, 3}, Case{5, 0}, Case{7, 2}}) {
        Scene s(c.level);  // a progress gradient of 4 keys
        s.f.Frames(1);
        GameplayManager& gm = s.gm();
        gm.PlayBtnFunc();
        EXPECT_EQ(gm.progressBarColorNumber, c.key) << "level " << c.level;
        LevelProgressHandler* bar = LevelProgressHandler::_instance();
        // An ASSERT, because the lines after it go through the pointer.
        ASSERT_NE(bar, nullptr);
        // The painted colour is turned back into a key number, so the stored number and what the
        // bar shows are checked separately.
        EXPECT_EQ(testing_support::KeyIndexOf(testing_support::kProgress, bar->_current_Level_Color), c.key);
        EXPECT_TRUE(bar->levelProgressBarParent->activeSelf());
    }
}

TEST(GameplaySetup, LoadingLabelPulsesWhileLoading) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    s.f.Seconds(0.5);
    // While loading, the alpha follows the elapsed seconds, 0.5 after half a second and 0.9 after
    // 0.9 s. The tolerance allows for time moving in whole frames.
    EXPECT_NEAR(gm.loadingText->color.a, 0.5f, 0.02f);
    // Only the alpha may move; the label's own red value has to stay.
    EXPECT_FLOAT_EQ(gm.loadingText->color.r, 0.9f);
    s.f.Seconds(0.4);
    EXPECT_NEAR(gm.loadingText->color.a, 0.9f, 0.02f);
    s.f.Seconds(0.5);  // loading is over: the label keeps its last alpha
    // At 1.4 s loading has ended. The value is kept and compared after another 0.3 s, which shows
    // that the pulse has stopped, wherever it stopped.
    const float after = gm.loadingText->color.a;
    s.f.Seconds(0.3);
    EXPECT_FLOAT_EQ(gm.loadingText->color.a, after);
}

TEST(GameplaySetup, TheBankedCoinsShowEveryFrame) {
    Scene s(2);
    // Written straight to the static value with no button or event, so the label can follow only
    // if the manager reads it every frame.
    StaticChecks::totalCoins = 777;
    s.f.Frames(1);
    EXPECT_EQ(s.gm().totalCoinsTxt->text, "777");
}

TEST(GameplaySetup, PublisherTestBuildSwitchesItsObjectOnAndSendsNoEvents) {
    Scene s(2, [] { StaticChecks::isTestingWithTessik = true; });
    EXPECT_TRUE(On(s.gm().tessikQuibbetObj_Should_Be_Root_Obj));
    EXPECT_FALSE(engine::Analytics::IsInitialized());
    // In a normal build this press would send "start 2".
    s.gm().PlayBtnFunc();
    EXPECT_TRUE(s.f.TakeAnalytics().empty());
}

TEST(GameplaySetup, NormalBuildSwitchesThePublisherObjectOffAndStartsAnalytics) {
    Scene s(2);
    EXPECT_FALSE(On(s.gm().tessikQuibbetObj_Should_Be_Root_Obj));
    EXPECT_TRUE(engine::Analytics::IsInitialized());
}

// --- weak devices ----------------------------------------------------------------------

TEST(GameplayPlay, WeakAndroidDevicesSwitchVibrationOffAtEveryPlay) {
    // Three things together make the device weak here: an Android build, not running in the
    // editor, and a graphics name that reports OpenGL ES 2.0.
    Scene s(2, [] {
        StaticChecks::platformAndroid = true;
        StaticChecks::platformEditor = false;
        StaticChecks::deviceGraphicApi = "OpenGL ES 2.0 Mali-400";
    });
    GameplayManager& gm = s.gm();
    gm.VibrateOnAndOffBtnFunc(1);  // the player has it on
    EXPECT_TRUE(On(gm.vibrateOnBtn));
    gm.PlayBtnFunc();
    EXPECT_EQ(StaticChecks::vibrateOnOrOff, 0);
    // The fallback is the opposite value, so reading 0 proves that the setting was stored and not
    // just changed in memory.
    EXPECT_EQ(engine::Prefs::GetInt("vibrateOnOrOff", 1), 0);
    // Twice the usual 0.02 s, so physics runs 25 steps a second instead of 50.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.04f);
    // The buttons show the new value only at the next set-up.
    EXPECT_TRUE(On(gm.vibrateOnBtn));

    // Switched on again in the settings, and off again by the next Play.
    gm.VibrateOnAndOffBtnFunc(1);
    EXPECT_EQ(engine::Prefs::GetInt("vibrateOnOrOff", 0), 1);
    // Replay reloads the scene. The next Play therefore goes through the new manager, fetched
    // again from the fixture, and the rule has to apply there too.
    gm.ReplayBtnFunc();
    s.f.Frames(1);
    s.f.gm().PlayBtnFunc();
    EXPECT_EQ(engine::Prefs::GetInt("vibrateOnOrOff", 1), 0);
}

TEST(GameplayPlay, TheWeakDeviceRuleNeedsAnAndroidBuild) {
    struct Case {
        bool android, ios, editor;
        const char* graphics;
    };
    // Each case spoils the rule in its own way: an editor run that is not Android, a build with
    // both platform flags raised, and a newer graphics version.
    for (Case c : {Case{false, false, true, "OpenGL ES 2.0"}, Case{true, true, false, "OpenGL ES 2.0"},
                   Case{true, false, false, "OpenGL ES 3.0"}}) {
        Scene s(2, [&] {
            StaticChecks::platformAndroid = c.android;
            StaticChecks::platformIOS = c.ios;
            StaticChecks::platformEditor = c.editor;
            StaticChecks::deviceGraphicApi = c.graphics;
        });
        s.gm().PlayBtnFunc();
        EXPECT_EQ(StaticChecks::vibrateOnOrOff, 1);
        // Even storing the unchanged value 1 would be wrong here, so the key must not exist.
        EXPECT_FALSE(engine::Prefs::HasKey("vibrateOnOrOff"));
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    }
}

// --- settings --------------------------------------------------------------------------

TEST(GameplaySettings, SoundToggleClicksAndWritesOnlyOnAChange) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    EXPECT_TRUE(On(gm.soundOnBtn));
    EXPECT_FALSE(On(gm.soundOffBtn));

    gm.SoundOnAndOffBtnFunc(1);  // the button of the state already shown
    EXPECT_TRUE(s.f.TakeSounds().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("musicOnOrOff"));

    gm.SoundOnAndOffBtnFunc(0);
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
    EXPECT_EQ(engine::Prefs::GetInt("musicOnOrOff", 1), 0);
    EXPECT_FALSE(On(gm.soundOnBtn));
    EXPECT_TRUE(On(gm.soundOffBtn));
    // Sound is switched off in two places, the listener's volume and the effects player, and both
    // have to follow the toggle.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(engine::Sfx::IsMuted());

    gm.SoundOnAndOffBtnFunc(0);
    EXPECT_TRUE(s.f.TakeSounds().empty());  // silent: nothing changed
    EXPECT_TRUE(engine::Sfx::IsMuted());

    gm.SoundOnAndOffBtnFunc(1);
    // The click is asked for while still muted; the player then unmutes.
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_TRUE(On(gm.soundOnBtn));
    EXPECT_FALSE(On(gm.soundOffBtn));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(engine::Sfx::IsMuted());
}

TEST(GameplaySettings, SavedSoundOffIsAppliedAtSetUp) {
    // The static value stands for a setting loaded earlier. Set-up has to mute from it without
    // storing anything, which the missing key confirms.
    Scene s(2, [] { StaticChecks::musicOnOrOff = 0; });
    EXPECT_TRUE(engine::Sfx::IsMuted());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(On(s.gm().soundOffBtn));
    EXPECT_FALSE(engine::Prefs::HasKey("musicOnOrOff"));
}

TEST(GameplaySettings, AnOddSoundValueChangesNoButton) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    // 5 is neither on nor off. The buttons stay as they were and the sound is not muted.
    gm.SoundOnAndOffBtnFunc(5);
    EXPECT_TRUE(On(gm.soundOnBtn));
    EXPECT_FALSE(On(gm.soundOffBtn));
    EXPECT_FALSE(engine::Sfx::IsMuted());
}

TEST(GameplaySettings, VibrateToggleClicksAndWritesOnlyOnAChange) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    // Vibration starts on, so asking for 1 changes nothing: no click and no stored key.
    gm.VibrateOnAndOffBtnFunc(1);
    EXPECT_TRUE(s.f.TakeSounds().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("vibrateOnOrOff"));
    gm.VibrateOnAndOffBtnFunc(0);
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(engine::Prefs::GetInt("vibrateOnOrOff", 1), 0);
    EXPECT_FALSE(On(gm.vibrateOnBtn));
    EXPECT_TRUE(On(gm.vibrateOffBtn));
    gm.VibrateOnAndOffBtnFunc(0);
    EXPECT_TRUE(s.f.TakeSounds().empty());
}

TEST(GameplaySettings, RandomColoursToggleIsSilentOnlyAtSetUpAndNeverSaved) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    // After set-up this flag is down, and from then on every press of the toggle is heard.
    EXPECT_FALSE(gm.canInitCheckRandomColorSkin);
    EXPECT_FALSE(On(gm.randomColorSkinWatchAdBlockerImage));
    EXPECT_TRUE(On(gm.randomColorSkinOffBtn));
    EXPECT_FALSE(On(gm.randomColorSkinOnBtn));

    gm.ColorfullSkinUnlockedFunc();
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(StaticChecks::isRandomColorsSkinSelected, 1);
    EXPECT_TRUE(On(gm.randomColorSkinOnBtn));
    EXPECT_FALSE(On(gm.randomColorSkinOffBtn));
    gm.RandomColorSkinBtnFunc(1);  // unlike the settings toggles, every press clicks
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    // Two presses later the store is still empty: the choice lives only in the static value.
    EXPECT_TRUE(engine::Prefs::All().empty());
}

TEST(GameplaySettings, SettingsMenuOpensWithItsLayoutAndCloses) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    gm.SettingMenuOnBtnFunc();
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    // Reads the position relative to the anchors, which is what the menu's layout sets, not the
    // position in the world.
    auto at = [](const engine::Ref<engine::GameObject>& o) {
        return o->GetComponent<engine::RectTransform>()->anchoredPosition;
    };
    // The on and off buttons of a setting share one place, since only one of the two is visible at
    // a time.
    EXPECT_EQ(at(gm.soundOnBtn), engine::Vec2(-150, 500));
    EXPECT_EQ(at(gm.soundOffBtn), engine::Vec2(-150, 500));
    EXPECT_EQ(at(gm.vibrateOnBtn), engine::Vec2(150, 500));
    EXPECT_EQ(at(gm.vibrateOffBtn), engine::Vec2(150, 500));
    EXPECT_FALSE(On(gm.settingOnBtn));
    EXPECT_TRUE(On(gm.settingOffBtn));
    EXPECT_TRUE(On(gm.settingMenuParent));

    gm.SettingMenuOffBtnFunc();
    EXPECT_EQ(s.f.TakeSounds(), Strings{"CloseBtn"});
    EXPECT_TRUE(On(gm.settingOnBtn));
    EXPECT_FALSE(On(gm.settingOffBtn));
    EXPECT_FALSE(On(gm.settingMenuParent));
}

TEST(GameplayMenus, TheTapHintAndRingShowOnlyInTheFirstLevels) {
    // Level 1 is left out because it starts by itself and keeps the hint objects off.
    for (int level : {2, 3, 4, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Scene s(level);
        GameplayManager& gm = s.gm();
        // Taken from the constant, so this test follows a change of the limit.
        // ResetsTheAttemptAndLabelsTheLevel does not: it expects level 4 to be past it.
        const bool wanted = level <= GameplayManager::kTapHintLastLevel;
        EXPECT_EQ(On(gm.tutorialTxt), wanted);
        for (const auto& o : gm.userOnboardingObjs) EXPECT_EQ(On(o), wanted);
        // Opening and closing the skins menu hides and restores the hint. On later levels the
        // restore must not switch on something that was off before.
        gm.SkinShowBtnFunc();
        gm.SkinHideBtnFunc();
        EXPECT_EQ(On(gm.tutorialTxt), wanted) << "closing the skins menu brings back only what was there";
    }
}

TEST(GameplayMenus, SkinsMenuHidesTheMainScreenDecorationsAndRestoresThem) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    gm.SkinShowBtnFunc();
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_TRUE(On(gm.skinsMenuParent));
    const engine::Vec3 p = gm.skinMenuContentPosRefObj->transform()->position();
    // Opening scrolls the list to the top by setting y to 0, while x keeps the value it had.
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    for (auto* off : {&gm.settingOnBtn, &gm.settingOffBtn, &gm.skinBtn, &gm.colorFullSkinBtn, &gm.tutorialTxt,
                      &gm.gameNameTxt}) {
        EXPECT_FALSE(On(*off));
    }

    // Opens the settings while the skins menu is up. Closing the skins menu then closes them as
    // well, hence the two "CloseBtn" sounds below.
    gm.SettingMenuOnBtnFunc();
    s.f.TakeSounds();
    gm.skinMenuContentPosRefObj->transform()->SetPosition(engine::Vec3(5, 900, 0));  // scrolled
    gm.SkinHideBtnFunc();
    EXPECT_EQ(s.f.TakeSounds(), (Strings{"CloseBtn", "CloseBtn"}));
    EXPECT_FLOAT_EQ(gm.skinMenuContentPosRefObj->transform()->position().y, 0.0f);
    EXPECT_FALSE(On(gm.skinsMenuParent));
    EXPECT_TRUE(On(gm.settingOnBtn));
    EXPECT_FALSE(On(gm.settingOffBtn));
    EXPECT_TRUE(On(gm.skinBtn));
    // Unlike the other decorations, this button stays hidden after the menu closes.
    EXPECT_FALSE(On(gm.colorFullSkinBtn));
    EXPECT_TRUE(On(gm.tutorialTxt));
    EXPECT_TRUE(On(gm.gameNameTxt));
    EXPECT_FALSE(On(gm.settingMenuParent));
}

TEST(GameplayMenus, LevelsMenuOpensAndCloses) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    gm.LevelsShowBtnFunc();
    EXPECT_TRUE(On(gm.levelsMenuParent));
    gm.LevelsHideBtnFunc();
    EXPECT_FALSE(On(gm.levelsMenuParent));
    EXPECT_EQ(s.f.TakeSounds(), (Strings{"ButtonClick", "CloseBtn"}));
}

// --- the internet check ----------------------------------------------------------------

TEST(GameplayInternet, AnswersFromTheLastProbeWithoutWaiting) {
    struct Case {
        // Optional like the override it is passed to; having no answer at all is covered by the
        // next test.
        std::optional<bool> probe;
        bool online;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Scene s(2);
        engine::InternetProbe::SetOverride(c.probe);
        EXPECT_EQ(GameplayManager::HasInternetConnection(), c.online);
        // The check itself opens the pop-up when offline, so callers need not report the failure
        // themselves.
        EXPECT_EQ(On(s.gm().popUpMsgParent), !c.online);
        if (!c.online) {
            EXPECT_EQ(s.gm().popUpMsgTxt->text, "Please Check The Internet Connection");
        }
    }
}

TEST(GameplayInternet, NoAnswerYetCountsAsOffline) {
    Scene s(2);
    // Removes the override, so the probe's own state decides.
    engine::InternetProbe::SetOverride(std::nullopt);
    engine::InternetProbe::SetUrl("file:///nowhere");  // never probed: stays without an answer here
    // The probe's state is shared by the whole process, and an earlier test may have left an
    // answer. The test is then skipped, since the case it needs cannot be set up.
    if (engine::InternetProbe::State() != engine::Connectivity::Unknown) GTEST_SKIP() << "an answer is already known";
    EXPECT_FALSE(GameplayManager::HasInternetConnection());
    EXPECT_EQ(s.gm().popUpMsgTxt->text, "Please Check The Internet Connection");
}

// --- the pop-up box --------------------------------------------------------------------

TEST(GameplayPopUp, EveryPurposeShowsItsText) {
    struct Case {
        const char* purpose;
        const char* text;
    };
    // Purposes are matched exactly: "LevelSkipped" differs from "levelSkipped" by one capital and
    // ends in the fallback text, as the empty string does.
    const Case cases[] = {
        {"noInternet", "Please Check The Internet Connection"},
        {"adFail", "Ad Failed"},
        {"coinsAdded", "Coins Successfully Added"},
        {"levelSkipped", "Level Successfully Skiped"},
        {"playerskinscomingsoon", "More Player Skins Are Coming Soon"},
        {"LevelSkipped", "parameter not match error!"},
        {"", "parameter not match error!"},
    };
    // One scene serves all the cases, so each call also replaces the text of a box that is already
    // open.
    Scene s(2);
    for (const Case& c : cases) {
        s.gm().PopUpMsgParentEnableFunc(c.purpose);
        EXPECT_EQ(s.gm().popUpMsgTxt->text, c.text) << "purpose '" << c.purpose << "'";
        EXPECT_TRUE(On(s.gm().popUpMsgParent));
    }
}

TEST(GameplayPopUp, ASecondPopUpReplacesTheTextAndTheBoxClosesFiveSecondsAfterTheFirst) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    gm.PopUpMsgParentEnableFunc("adFail");
    // Counting from the first pop-up, its close is due at 5 s and the second one's at 8 s. The box
    // is still open at 4.95 s and closed at 5.05 s.
    s.f.Seconds(3.0);
    gm.PopUpMsgParentEnableFunc("coinsAdded");
    EXPECT_EQ(gm.popUpMsgTxt->text, "Coins Successfully Added");
    s.f.Seconds(1.95);
    EXPECT_TRUE(On(gm.popUpMsgParent));
    s.f.Seconds(0.1);  // 5 s after the first
    EXPECT_FALSE(On(gm.popUpMsgParent));

    // The second one's close died with the box: a new pop-up keeps its full five seconds.
    s.f.Seconds(1.0);
    // Opened at about 6.05 s, so it is due to close at 11.05 s. The check at 8.55 s would fail if
    // the second pop-up's close were still pending, and at 11.15 s the box is gone.
    gm.PopUpMsgParentEnableFunc("noInternet");
    s.f.Seconds(2.5);  // past 8 s after the second pop-up
    EXPECT_TRUE(On(gm.popUpMsgParent));
    s.f.Seconds(2.6);
    EXPECT_FALSE(On(gm.popUpMsgParent));
}

TEST(GameplayPopUp, ClosingByHandVoidsThePendingClose) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    gm.PopUpMsgParentEnableFunc("adFail");
    s.f.Seconds(1.0);
    // Closed at 1 s and opened again at 2 s, so the new close is due at 7 s. At 5.5 s the old one,
    // due at 5 s, would already have shut the box; at 7.1 s it is shut by its own.
    gm.PopUpMsgParentDisableFunc();
    EXPECT_FALSE(On(gm.popUpMsgParent));
    s.f.Seconds(1.0);
    gm.PopUpMsgParentEnableFunc("coinsAdded");
    s.f.Seconds(3.5);  // the first pop-up's close would have fallen here
    EXPECT_TRUE(On(gm.popUpMsgParent));
    s.f.Seconds(1.6);
    EXPECT_FALSE(On(gm.popUpMsgParent));
}

TEST(GameplayPopUp, ClosingThePopUpLeavesTheOtherTimedActionsRunning) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    s.f.Seconds(1.1);
    // Play starts two timers, one second to the game start and two to hiding the life bar. Both
    // are running when the pop-up is closed.
    gm.PlayBtnFunc();
    gm.PopUpMsgParentEnableFunc("adFail");
    s.f.Frames(2);
    // Has to cancel the pop-up's own timer alone. Stopping every timed action of the manager would
    // leave the loading screen up and control off.
    gm.PopUpMsgParentDisableFunc();
    s.f.Seconds(1.0);
    EXPECT_FALSE(On(gm.loadingScreenParent));
    EXPECT_FALSE(gm.isLoading);
    EXPECT_TRUE(StaticChecks::canManualControl);
    s.f.Seconds(1.0);
    EXPECT_FALSE(On(gm.playerLifeStatusBarParent));  // "autoDisablePlayerLifeBar" ran too
}

TEST(GameplayPopUp, TheSkipMessageIsShownOnceAtTheNextSetUp) {
    Scene s(8, [] { StaticChecks::canShowLevelSkipPopup = true; });
    // Set-up lowers the flag as it shows the message, so a later scene does not repeat it.
    EXPECT_FALSE(StaticChecks::canShowLevelSkipPopup);
    EXPECT_TRUE(On(s.gm().popUpMsgParent));
    EXPECT_EQ(s.gm().popUpMsgTxt->text, "Level Successfully Skiped");
    s.f.Seconds(5.1);
    EXPECT_FALSE(On(s.gm().popUpMsgParent));
}

TEST(GameplayTimedActions, AnUnknownPurposeDoesNothing) {
    Scene s(2);
    GameplayManager& gm = s.gm();
    // Waits until set-up has taken its loading screen down, so the check below cannot be upset by
    // that timer.
    s.f.Seconds(1.1);
    // Differs from the real "gameStart" only by its capital. With no delay, two seconds are ample
    // for a wrong match to hand over control.
    gm.StartCoroutine(gm.DelayGameplayManager("gamestart", 0.0f));
    s.f.Seconds(2.0);
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_FALSE(On(gm.loadingScreenParent));
}

// --- through the real input path -------------------------------------------------------

TEST(GameplayTaps, PlayWorksThroughATap) {
    Scene s(2);
    // By now the loading screen is gone and the main menu is in front.
    s.f.Seconds(1.1);
    // Looks the button up by the name of its handler and taps it. The result is false when it
    // cannot be pressed, so the test stops here and does not report later effects as missing.
    ASSERT_TRUE(s.f.Press("PlayBtnFunc"));
    EXPECT_FALSE(On(s.gm().mainMenuParent));
    EXPECT_TRUE(s.gm().isLoading);
}

TEST(GameplayTaps, TheSoundToggleWorksThroughTaps) {
    Scene t(3);
    t.f.Seconds(1.1);
    EXPECT_FALSE(t.f.Press("SoundOnAndOffBtnFunc", "0"));  // inside the closed settings menu
    // The same tap failed one line earlier; opening the menu is what makes the toggle reachable.
    ASSERT_TRUE(t.f.Press("SettingMenuOnBtnFunc"));
    ASSERT_TRUE(t.f.Press("SoundOnAndOffBtnFunc", "0"));
    EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
    EXPECT_TRUE(engine::Sfx::IsMuted());
    ASSERT_TRUE(t.f.Press("SoundOnAndOffBtnFunc", "1"));
    EXPECT_EQ(StaticChecks::musicOnOrOff, 1);
}
