// The game's own scenes, built headless: scene 1 with every field of the gameplay controller
// wired, its set-up, the menus' buttons reached through the input path, the effects cleaning
// up after themselves, and the driver's dump.
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/levels/LevelLibrary.h"
#include "game/screens/GameplayUi.h"
#include "game/core/Initialiser.h"
#include "game/core/StaticChecks.h"
#include "game/debug/StateDump.h"
#include "engine/core/Camera.h"
#include "game/gameplay/GameplayManager.h"
#include "engine/core/Time.h"
#include "game/characters/HumanAnimController.h"
#include "engine/ui/Image.h"
#include "game/behaviours/effects/HitFlash.h"
#include "game/characters/Boss.h"
#include "game/player/PlayerController.h"
#include "game/navigation/RuntimeNavmeshBaker.h"
#include "game/progress/LevelProgressHandler.h"
#include "game/progress/LevelsHandler.h"
#include "game/progress/SkinsHandler.h"
#include "game/behaviours/effects/UiSkinLook.h"
#include "support/game/GameplayFixture.h"

#include "game/progress/LevelStars.h"
#include "game/progress/StarRating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// Fixture for tests that run the game's scenes without a window. It owns a world and seven engine
// systems; a test loads a scene, advances simulated time, presses buttons through queued taps,
// then reads the controller, the statics and the saved values. Much of the state is global
// (StaticChecks, Prefs, Input, the _instance() handlers), so the constructor resets before
// anything loads. Each scene load replaces the handlers, so pointers and references taken before a
// load must be fetched again after it.
class GameScene : public ::testing::Test {
protected:
    // The log mark is taken last, so that lines written while the systems and scenes are being
    // registered are not counted by TroubleInLog.
    GameScene() {
        for (engine::EngineSystem* s : systems()) world_.AddSystem(s);
        testing_support::GameplayFixture::ResetGlobals();
        game::RegisterScenes();
        logMark_ = engine::Debug::LastLineNumber();
    }
    // The systems are members of this fixture and the world holds only their addresses, so they
    // are taken out here, while they still exist. Input is static and outlives the fixture;
    // without the reset, a tap queued by one test could reach the next.
    ~GameScene() override {
        for (engine::EngineSystem* s : systems()) world_.RemoveSystem(s);
        engine::Input::Reset();
    }
    // One list serves both the constructor and the destructor, so whatever is added is also
    // removed. A new system needs its member and an entry here. The pointers do not own anything.
    std::vector<engine::EngineSystem*> systems() {
        return {&input_, &platform_, &physics_, &navigation_, &animation_, &tweens_, &ui_};
    }

    // Loads scene 1 at `level` with `highest` reached.
    GameplayManager& Load(int level, int highest = -1) {
        // Both statics must be set before LoadScene, because the scene sets itself up for the
        // current level while loading. A negative highest means "no further than this level":
        // Load(3) gives 3 and 3, while Load(3, 5) plays level 3 with 4 and 5 reached as well.
        StaticChecks::currentLevel = level;
        StaticChecks::HighestUnlockedLevel = highest < 0 ? level : highest;
        world_.LoadScene(game::kGameplayScene);
        GameplayManager* gm = GameplayManager::_instance();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
    // Simulated time, stepped at 60 frames a second: Seconds(0.5) is about 30 frames, however long
    // they take to run.
    void Seconds(double s) { world_.AdvanceSeconds(s, 60.0); }

    // Clicks the active button bound to handler (and argument) through the real input path.
    bool Press(const std::string& handler, const std::string& argument = "") {
        // A menu opened since the last frame may not have its rectangles worked out yet, and the
        // tap below is aimed by rectangle, so layout is brought up to date first.
        engine::UISystem::Layout();
        // With no argument the search goes by handler alone. Where several buttons share a
        // handler, such as one per skin or per level, the argument is needed to choose among them.
        engine::Button* b = argument.empty() ? engine::UISystem::FindButton(handler)
                                             : engine::UISystem::FindButton(handler, argument);
        // False means no such button was found and no tap was sent. True means only that a tap was
        // sent: a panel lying over the button could still take it, so callers go on to check the
        // effect.
        if (!b) return false;
        engine::Input::PushTap(b->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect().center());
        // The tap is only queued above; it takes frames to be read and handed to a button. Callers
        // can check the handler's immediate results once these two have run.
        world_.Advance(2, 60.0);
        return true;
    }
    // An empty reference counts as not shown. The hierarchy is asked, not the object's own switch,
    // so a panel that is on under a hidden parent also counts as not shown.
    static bool Shown(const GameplayManager::ObjRef& o) { return o && o->activeInHierarchy(); }
    // Returns the first live object of that exact name, or null. Objects already marked for
    // destruction stay in the list for a while and are passed over, so an effect counts as gone as
    // soon as it has asked to be removed.
    static GameObject* Named(const std::string& name) {
        for (GameObject* o : engine::World::Current().objects()) {
            if (!o->isDestroyPending() && o->name == name) return o;
        }
        return nullptr;
    }
    // Log lines since the test started that say something went wrong.
    std::vector<std::string> TroubleInLog() const {
        std::vector<std::string> out;
        for (const std::string& l : engine::Debug::LinesSince(logMark_)) {
            // Plain, case-sensitive substring search, which is why both "No level" and "no level"
            // are listed; "fail" also catches "failed" and "failure". A log line that happens to
            // contain one of these words in a harmless sense would fail the test too.
            for (const char* bad : {"fail", "not laid out", "no object at", "No level", "no level", "no longer registered",
                                    "unknown", "cannot", "has no"}) {
                if (l.find(bad) != std::string::npos) {
                    out.push_back(l);
                    // One match is enough; without the break, a line holding two of the words
                    // would be reported twice.
                    break;
                }
            }
        }
        return out;
    }

    // Declared before the systems, so it is built first and destroyed last.
    engine::World world_;
    engine::InputSystem input_;
    engine::PlatformSystem platform_;
    engine::PhysicsSystem physics_;
    engine::NavigationSystem navigation_;
    engine::AnimationSystem animation_;
    engine::TweenSystem tweens_;
    engine::UISystem ui_;
    uint64_t logMark_ = 0;
};

TEST_F(GameScene, TheLevelFilesOfTheGameAllLoad) {
    const game::content::LevelLibrary& levels = game::content::Levels();
    // Each loading problem becomes a failure of its own, so one run lists all the broken level
    // files instead of stopping at the first.
    for (const auto& p : levels.problems) ADD_FAILURE() << p.ToString();
    EXPECT_GE(levels.low.size(), 2u);
    EXPECT_GE(levels.medium.size(), 1u);
}

TEST_F(GameScene, SceneOneWiresEveryFieldOfTheController) {
    // The second round loads level 2 over level 1 in the same world, so it also shows that a
    // reload wires everything again.
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameplayManager& gm = Load(level);
        // The tables pair a name with a pointer to member, and gm.*field reads that member from
        // this controller. A field added to a table is checked here without touching the test, and
        // its name appears in the failure.
        for (const auto* fields : {&GameplayManager::PanelAndButtonFields(), &GameplayManager::ReferenceFields()}) {
            for (const auto& [name, field] : *fields) EXPECT_TRUE(gm.*field) << name;
        }
        for (const auto& [name, field] : GameplayManager::TextFields()) EXPECT_TRUE(gm.*field) << name;
        // These fields are checked one by one, apart from the three tables looped over above.
        EXPECT_TRUE(gm.cheerUpTxtBGImage);
        EXPECT_TRUE(gm.playerLifeStatusBarFillImage);
        EXPECT_TRUE(gm.bgColorDefaultImage);
        EXPECT_FALSE(gm.bgSameColorImages.empty());
        for (const auto& img : gm.bgSameColorImages) EXPECT_TRUE(img);
        EXPECT_FALSE(gm.userOnboardingObjs.empty());

        for (const engine::TemplateRef* t : {&gm.ballPopEfx, &gm.bloodHitEfx, &gm.kickBurstEfx, &gm.ringCollectStartsEfx, &gm.coinsBlastEfx,
                                             &gm.fireBlastSmallEfx, &gm.fireBlastBigEfx, &gm.plus_1_FlyTxtPrefab2D,
                                             &gm.cheerupFlyTxtPrefab2D, &gm.xRewardFlyTxtPrefab2D, &gm.coinGraphicPrefab2D,
                                             &gm.bulletPrefab}) {
            EXPECT_NE(*t, nullptr);
        }
        for (const auto* list : {&gm.LevelCompletedconfettiDirectoinalEfx, &gm.LevelCompletedconfettiFountainEfx,
                                 &gm.LevelCompletedconfettiExplotionEfx}) {
            // Scheme 5 is used as an index from zero, so the lists need at least six entries; with
            // five, the finish would read past the end.
            EXPECT_GE(list->size(), 6u) << "the finish always uses scheme 5";
            for (const auto& t : *list) EXPECT_NE(t, nullptr);
        }
        EXPECT_EQ(gm.playerSkinPrefabs.size(), 15u);
        for (const auto& t : gm.playerSkinPrefabs) EXPECT_NE(t, nullptr);
        EXPECT_FALSE(gm.lowLevelsGraphicsPrefabs.empty());
        EXPECT_FALSE(gm.MediumLevelsGraphicsPrefabs.empty());
        for (const engine::Gradient* g : {&gm.outerColorGradient, &gm.innerColorGradient, &gm.progressBarColorGradient,
                                          &gm.sideWallsColorGradient}) {
            EXPECT_FALSE(g->colorKeys.empty());
        }
        // An index that is valid for the outer gradient has to be valid for the inner one too, so
        // the inner may have more keys but not fewer.
        EXPECT_GE(gm.innerColorGradient.colorKeys.size(), gm.outerColorGradient.colorKeys.size());
        for (const engine::MaterialRef* m : {&gm.obj_Or_Obstacles_Mat_1, &gm.obj_Or_Obstacles_Mat_2, &gm.obstaclesSmallDotMat,
                                             &gm.playerMat, &gm.sideWallsMat}) {
            EXPECT_NE(*m, nullptr);
        }
        // The level's colours went into the shared materials.
        EXPECT_EQ(gm.obj_Or_Obstacles_Mat_1->GetColor("_EmissionColor"), gm.outerColorGradient.colorKeys[size_t(level - 1)].color);

        // The other handlers of the scene.
        LevelProgressHandler* bar = LevelProgressHandler::_instance();
        // ASSERT and not EXPECT, because the lines below read through the pointer.
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->levelProgressBarParent);
        EXPECT_TRUE(bar->levelProgressBarCurrentLevelTxt && bar->levelProgressBarNextLevelTxt);
        EXPECT_TRUE(bar->levelProgressBarCurrentLevelImage && bar->levelProgressBarNextLevelImage);
        EXPECT_TRUE(bar->levelProgressBarFillImage && bar->levelProgressBarUnFillImage && bar->lastLevelImage);
        LevelsHandler* levels = LevelsHandler::_instance();
        ASSERT_NE(levels, nullptr);
        // One button for every level of the set, however many there are, made when the menu
        // first opens: a scene that never shows the menu spends nothing on them.
        const game::content::LevelLibrary& set = game::content::Levels();
        // Has to be checked before the menu is switched on, since opening it is what fills the
        // list.
        EXPECT_TRUE(levels->levelBtnParents.empty()) << "made before the menu opened";
        // No frame is advanced before the count is read, so the buttons must be made during
        // SetActive itself, not on a later update.
        gm.levelsMenuParent->SetActive(true);
        EXPECT_EQ(levels->levelBtnParents.size(), set.low.size() + set.medium.size());
        // The children are found by position: other tests here read child 3 as the row of stars
        // and child 4 as the lock. Adding or reordering children shifts those indices.
        for (const auto& b : levels->levelBtnParents) EXPECT_EQ(b->transform()->childCount(), 5);
        // Closed and opened again: if the buttons were made at each opening, the count below would
        // be doubled.
        gm.levelsMenuParent->SetActive(false);
        gm.levelsMenuParent->SetActive(true);
        EXPECT_EQ(levels->levelBtnParents.size(), set.low.size() + set.medium.size()) << "made once";
        gm.levelsMenuParent->SetActive(false);
        SkinsHandler* skins = SkinsHandler::_instance();
        ASSERT_NE(skins, nullptr);
        EXPECT_EQ(skins->playerSkinBtnParents.size(), 15u);
        // At least ten, because the text telling what a skin needs is read as child 9.
        for (const auto& b : skins->playerSkinBtnParents) EXPECT_GE(b->transform()->childCount(), 10);
        EXPECT_TRUE(skins->AutoSkinUnlockedPopUpParent);

        RuntimeNavmeshBaker* baker = RuntimeNavmeshBaker::_instance();
        ASSERT_NE(baker, nullptr);
        ASSERT_TRUE(baker->navmeshSurfaceForBake);
        EXPECT_TRUE(baker->navmeshSurfaceForBake->hasNavMesh()) << "the placed level was baked";
        // Half a second lets start-up work that is spread over frames run and write its log lines
        // before they are searched. The mark dates from the constructor, so the round for level 2
        // also sees the lines of level 1.
        Seconds(0.5);
        for (const std::string& l : TroubleInLog()) ADD_FAILURE() << l;
    }
}

TEST_F(GameScene, LevelOneStartsByItselfAfterTheLoadingScreen) {
    GameplayManager& gm = Load(1);
    EXPECT_TRUE(Shown(gm.loadingScreenParent));
    EXPECT_FALSE(StaticChecks::canManualControl);
    // Play presses itself at about 1 s and control follows about a second later, so 2.3 s lies
    // just past both. Nothing is pressed in this test.
    Seconds(2.3);
    EXPECT_FALSE(Shown(gm.loadingScreenParent));
    EXPECT_FALSE(Shown(gm.mainMenuParent));
    EXPECT_TRUE(StaticChecks::canManualControl);
    EXPECT_TRUE(LevelProgressHandler::_instance()->levelProgressBarParent->activeInHierarchy()) << "the bar shows during play";
}

TEST_F(GameScene, TheMainMenuButtonsAreBoundAndWork) {
    // Level 2, because level 1 starts by itself and would leave no main menu to press buttons in.
    GameplayManager& gm = Load(2);
    Seconds(1.2);
    EXPECT_TRUE(Shown(gm.mainMenuParent));
    EXPECT_EQ(gm.currentLevelTxt->text, "Level 2");
    // These are only looked up, not pressed, so that a missing binding is named here before the
    // presses below depend on it.
    for (const char* h : {"PlayBtnFunc", "SettingMenuOnBtnFunc", "SkinShowBtnFunc", "LevelsShowBtnFunc", "RandomColorSkinBtnFunc"}) {
        EXPECT_NE(engine::UISystem::FindButton(h), nullptr) << h;
    }

    ASSERT_TRUE(Press("SettingMenuOnBtnFunc"));
    EXPECT_TRUE(Shown(gm.settingMenuParent));
    EXPECT_TRUE(Shown(gm.settingOffBtn));
    ASSERT_TRUE(Press("SoundOnAndOffBtnFunc", "0"));
    // Three results of one press are checked: the static the game reads, the value saved for the
    // next run, and the button now on show. The -1 default tells "never saved" apart from a saved
    // 0.
    EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
    EXPECT_EQ(engine::Prefs::GetInt("musicOnOrOff", -1), 0);
    EXPECT_TRUE(Shown(gm.soundOffBtn));
    ASSERT_TRUE(Press("VibrateOnAndOffBtnFunc", "0"));
    EXPECT_EQ(StaticChecks::vibrateOnOrOff, 0);
    ASSERT_TRUE(Press("VibrateOnAndOffBtnFunc", "1"));
    EXPECT_EQ(StaticChecks::vibrateOnOrOff, 1);
    ASSERT_TRUE(Press("SettingMenuOffBtnFunc")) << "the close button stays reachable over the open menu";
    EXPECT_FALSE(Shown(gm.settingMenuParent));

    ASSERT_TRUE(Press("RandomColorSkinBtnFunc", "1"));
    EXPECT_EQ(StaticChecks::isRandomColorsSkinSelected, 1);
    EXPECT_TRUE(Shown(gm.randomColorSkinOnBtn));

    ASSERT_TRUE(Press("SkinShowBtnFunc"));
    EXPECT_TRUE(Shown(gm.skinsMenuParent));
    // The reset leaves no coins, so this press cannot buy the skin. Instead the card's child 9
    // comes up and says what is needed.
    ASSERT_TRUE(Press("SkinSelectBtnFunc", "2")) << "skin 2 is in view at the list's top";
    GameObject* skin2 = SkinsHandler::_instance()->playerSkinBtnParents[2].get();
    EXPECT_TRUE(skin2->transform()->GetChild(9)->gameObject()->activeSelf());
    EXPECT_EQ(skin2->transform()->GetChild(9)->gameObject()->GetComponent<engine::Text>()->text, "Need 20000");
    ASSERT_TRUE(Press("SkinHideBtnFunc"));
    EXPECT_FALSE(Shown(gm.skinsMenuParent));

    ASSERT_TRUE(Press("LevelsShowBtnFunc"));
    EXPECT_TRUE(Shown(gm.levelsMenuParent));
    EXPECT_NE(engine::UISystem::FindButton("LevelSelectBtnFunc", "40"), nullptr);
    // The list counts from 0, so index 2 is level 3. Only level 2 has been reached, which is why
    // its lock shows.
    GameObject* level3 = LevelsHandler::_instance()->levelBtnParents[2].get();
    EXPECT_TRUE(level3->transform()->GetChild(4)->gameObject()->activeSelf()) << "level 3 is locked";
    // The reload destroys the controller, so gm must not be used after it. This reference notices
    // the destruction and turns false, which is how the test can tell a real reload from a mere
    // change of the level number.
    const engine::Ref<GameplayManager> before(&gm);
    ASSERT_TRUE(Press("LevelSelectBtnFunc", "1"));
    Seconds(0.2);
    EXPECT_EQ(StaticChecks::currentLevel, 1);
    EXPECT_FALSE(before) << "the scene was reloaded for level 1";
    EXPECT_NE(GameplayManager::_instance(), nullptr);
}

TEST_F(GameScene, TheResultScreenButtonsAreBound) {
    GameplayManager& gm = Load(3);
    Seconds(1.2);
    ASSERT_TRUE(Press("PlayBtnFunc"));
    Seconds(1.2);
    // The total starts at zero, so exactly 7 must arrive. A payout made both on completion and on
    // the next button would give 14.
    gm.collectedCoins = 7;
    gm.LevelCompletedFunc();
    Seconds(0.1);
    EXPECT_TRUE(Shown(gm.levelPassFailMenuParent));
    EXPECT_EQ(gm.passOrFailTxt->text, "LEVEL 3 COMPLETED");
    EXPECT_NE(engine::UISystem::FindButton("coins2XBtnFunc"), nullptr);
    ASSERT_TRUE(Press("NextLevelBtnFunc"));
    Seconds(0.2);
    EXPECT_EQ(StaticChecks::currentLevel, 4);
    EXPECT_EQ(StaticChecks::totalCoins, 7);

    // NextLevel loaded the scene again, so gm refers to a destroyed controller and the new one has
    // to be fetched.
    GameplayManager& next = *GameplayManager::_instance();
    Seconds(1.2);
    ASSERT_TRUE(Press("PlayBtnFunc"));
    Seconds(1.2);
    next.GameoverCallFunc();
    Seconds(GameplayManager::kDeathBeatSeconds + 0.2);  // the death shows before the card
    EXPECT_EQ(next.passOrFailTxt->text, "TRY AGAIN");
    EXPECT_NE(engine::UISystem::FindButton("skipLevelBtnFunc"), nullptr);
    ASSERT_TRUE(Press("ReplayBtnFunc"));
    Seconds(0.2);
    // Replay stays on level 4, where NextLevel above moved from 3 to 4.
    EXPECT_EQ(StaticChecks::currentLevel, 4);
}

TEST_F(GameScene, EffectsRemoveThemselvesWhenDone) {
    GameplayManager& gm = Load(2);
    Seconds(1.2);
    const engine::Vec3 at(0.0f, 1.0f, 6.0f);
    // Ties the purpose string handed to CreateEfxFunc to the name of the object it spawns; the
    // same names are used later to see that the objects are gone.
    struct Efx {
        const char* purpose;
        const char* root;
    };
    const Efx effects[] = {{"plus_50_flytext", "plus_1_FlyTxtPrefab2D"}, {"cheerupflytext", "cheerupFlyTxtPrefab2D"},
                           {"coinCollect2d", "coinGraphicPrefab2D"},      {"bulletPop", "ballPopEfx"},
                           {"showstars", "ringCollectStartsEfx"},         {"coinsblast", "coinsBlastEfx"},
                           {"fireblast", "fireBlastSmallEfx"},            {"fireblastBig", "fireBlastBigEfx"},
                           {"bullet_Hit", "bloodHitEfx"},                 {"enemyPop", "kickBurstEfx"}};
    for (const Efx& e : effects) {
        gm.CreateEfxFunc(at, e.purpose);
        // Checked with no frame in between, so the effect must exist by the time the call returns.
        EXPECT_NE(Named(e.root), nullptr) << e.purpose;
    }
    gm.FireBulletFunc();
    EXPECT_NE(Named("bullet"), nullptr);
    gm.SetPlayerSkinToConfettiFunc();
    gm.ShowConfettiLeftAndRightSideOfPlayerFunc();
    // The lookups that follow run before any frame, so what they look for must be spawned within
    // these calls, at the latest in the coroutine's first stretch before it waits.
    gm.StartCoroutine(gm.ShowConfettiBlast());
    EXPECT_NE(Named("LevelCompletedconfettiFountainEfx"), nullptr);
    EXPECT_NE(Named("LevelCompletedconfettiDirectoinalEfx"), nullptr);
    // The object is named for plus_1, yet the purpose asked for was plus_50_flytext: the text has
    // to come from the purpose and not from the template's name.
    EXPECT_EQ(Named("plus_1_FlyTxtPrefab2D")->GetComponentInChildren<engine::Text>()->text, "+50");

    // Six seconds is the upper limit for the lifetime of everything spawned above. Nothing in the
    // test destroys the effects, so an effect given a longer life needs this raised.
    Seconds(6.0);
    for (const Efx& e : effects) EXPECT_EQ(Named(e.root), nullptr) << e.purpose << " is still there";
    for (const char* n : {"bullet", "LevelCompletedconfettiFountainEfx", "LevelCompletedconfettiDirectoinalEfx"}) {
        EXPECT_EQ(Named(n), nullptr) << n << " is still there";
    }
}

TEST_F(GameScene, TheDumpShowsTheScreens) {
    GameplayManager& gm = Load(2);
    Seconds(1.2);
    // Sounds, vibrations and analytics are dumped as what happened since the last mark. The marks
    // are reset after loading and before the press, so the first dump holds exactly one click.
    game::ResetDumpMarks();
    ASSERT_TRUE(Press("SettingMenuOnBtnFunc"));
    nlohmann::json j;
    game::DumpState(j);
    for (const char* section : {"StaticChecks", "prefs", "GameplayManager", "active", "texts", "sounds", "vibrations", "analytics"}) {
        EXPECT_TRUE(j.contains(section)) << section;
    }
    EXPECT_EQ(j["StaticChecks"]["currentLevel"], 2);
    // An unset string is dumped as the text "null", not as a JSON null.
    EXPECT_EQ(j["StaticChecks"]["rewardedVideAdsWatchPurpose"], "null");
    EXPECT_EQ(j["GameplayManager"]["can2xCoins"], true);
    const auto& active = j["active"];
    auto has = [&](const char* n) { return std::find(active.begin(), active.end(), n) != active.end(); };
    EXPECT_TRUE(has("mainMenuParent"));
    EXPECT_TRUE(has("settingMenuParent"));
    EXPECT_TRUE(has("settingOffBtn"));
    // The on and off buttons of the settings swap places: with the menu open only the off button
    // may be listed.
    EXPECT_FALSE(has("settingOnBtn"));
    EXPECT_FALSE(has("levelPassFailMenuParent"));
    EXPECT_EQ(j["texts"]["currentLevelTxt"], "Level 2");
    EXPECT_EQ(j["sounds"], nlohmann::json::array({"ButtonClick"}));

    // The two lengths are recorded differently: 60 keeps its number, while 100 comes out as
    // "default".
    gm.GamePlayVibrate(60);
    gm.GamePlayVibrate(100);
    ASSERT_TRUE(Press("SoundOnAndOffBtnFunc", "0"));
    nlohmann::json k;
    game::DumpState(k);
    // Two clicks have been made by now, but the first belongs to the earlier dump. The click that
    // switches the sound off is itself still recorded.
    EXPECT_EQ(k["sounds"], nlohmann::json::array({"ButtonClick"})) << "only what was played since the last dump";
    EXPECT_EQ(k["vibrations"], nlohmann::json::array({60, "default"}));
    EXPECT_EQ(k["prefs"]["musicOnOrOff"], 0);

    ASSERT_TRUE(Press("SettingMenuOffBtnFunc"));
    ASSERT_TRUE(Press("PlayBtnFunc"));
    nlohmann::json l;
    game::DumpState(l);
    // ASSERT, because entry 0 is read next. Exactly one event also means that pressing Play
    // reports the start only once. The level is sent as the text "2", not as a number.
    ASSERT_EQ(l["analytics"].size(), 1u);
    EXPECT_EQ(l["analytics"][0]["status"], "start");
    EXPECT_EQ(l["analytics"][0]["progression02"], "2");
}

TEST_F(GameScene, TheDumpShowsTheProgressBarTheCameraAndTheGates) {
    Load(4);  // a red gate across the track
    Seconds(1.2);
    ASSERT_TRUE(Press("PlayBtnFunc"));
    Seconds(1.5);
    nlohmann::json j;
    game::DumpState(j);
    const auto& bar = j["progressBar"];
    ASSERT_TRUE(bar.is_object());
    EXPECT_EQ(bar["current"], "4");
    EXPECT_EQ(bar["next"], "5");
    EXPECT_GE(bar["fill"].get<double>(), 0.0);
    EXPECT_LE(bar["fill"].get<double>(), 1.0);
    EXPECT_TRUE(bar["theme"].is_string());
    EXPECT_EQ(bar["color"].size(), 4u);

    const auto& cam = j["camera"];
    ASSERT_TRUE(cam.is_object());
    EXPECT_EQ(cam["mode"], "following");
    EXPECT_EQ(cam["position"].size(), 3u);

    const auto& gates = j["obstacles"];
    ASSERT_FALSE(gates.empty());
    EXPECT_EQ(gates[0]["color"], "red");
    // The red gate flips once a second: within two seconds it shows both states.
    const bool first = gates[0]["open"].get<bool>();
    bool flipped = false;
    // Steps of a quarter second are shorter than the gate's one-second phase, so no state can slip
    // by between two samples. Eight steps cover two seconds, and the loop stops at the first
    // change.
    for (int i = 0; i < 8 && !flipped; ++i) {
        Seconds(0.25);
        nlohmann::json k;
        game::DumpState(k);
        flipped = k["obstacles"][0]["open"].get<bool>() != first;
    }
    EXPECT_TRUE(flipped);

    // At the finish the orbit camera takes over.
    StaticChecks::isLevelFinish = true;
    StaticChecks::canManualControl = false;
    Seconds(0.1);
    nlohmann::json f;
    game::DumpState(f);
    EXPECT_EQ(f["camera"]["mode"], "orbiting");
    // The name of the main camera must differ as well, so the view really went to another camera.
    // The variable cam still points into the first dump, which the later ones leave untouched.
    EXPECT_NE(f["camera"]["main"], cam["main"]);
}

TEST_F(GameScene, LevelSelectShowsTheStarsEarnedOnEachLevel) {
    // Level 2 completed, level 4 saved with more stars than there are (a bad save), 3 only reached.
    engine::Prefs::SetInt("levelStars2", 3);
    engine::Prefs::SetInt("levelStars4", 9);
    // Level 3 is current and 5 the highest reached, so 4 and 5 are open and 6 is the first locked
    // one.
    GameplayManager& gm = Load(3, 5);
    Seconds(1.2);
    ASSERT_TRUE(Press("LevelsShowBtnFunc"));
    LevelsHandler* grid = LevelsHandler::_instance();
    ASSERT_NE(grid, nullptr);
    // Counts the children of the stars row that are really visible. Because the hierarchy is
    // asked, a hidden row gives 0 even if its stars are switched on, as for a locked level. The
    // grid is captured by reference, so the lambda follows it when it is fetched again after the
    // reload below.
    auto litStars = [&](int level) {
        engine::Transform* row = grid->levelBtnParents[size_t(level - 1)]->transform()->GetChild(3);
        int lit = 0;
        for (engine::Transform* star : row->children()) lit += star->gameObject()->activeInHierarchy() ? 1 : 0;
        return lit;
    };
    EXPECT_EQ(litStars(1), 0) << "never completed: no stars";
    EXPECT_EQ(litStars(2), 3);
    EXPECT_EQ(litStars(3), 0);
    EXPECT_EQ(litStars(4), 3) << "a saved count is kept within the three stars";
    EXPECT_EQ(litStars(6), 0) << "a locked level shows its lock alone";
    ASSERT_TRUE(Press("LevelsHideBtnFunc"));

    // The result screen's stars are what the save keeps: none for a failure, and for a
    // completion as many as it earned (here every ball kept and never hurt: all three).
    gm.GameoverCallFunc();
    Seconds(0.6);
    // The -1 default comes back only if the key was never written, so this shows that a failure
    // saves nothing at all, not even a zero.
    EXPECT_EQ(engine::Prefs::GetInt("levelStars3", -1), -1);
    // The attempt's record is filled in by hand in place of a real run: as many balls at the
    // finish as the most ever held, and no hurt.
    game::progress::attempt.ballsAtFinish = game::progress::attempt.mostBalls;
    game::progress::attempt.hurt = false;
    gm.LevelCompletedFunc();
    EXPECT_EQ(engine::Prefs::GetInt("levelStars3", -1), 3);
    // A poorer finish later never lowers what is kept.
    game::progress::attempt.ballsAtFinish = 0;
    gm.LevelCompletedFunc();
    // With no balls left the finish earns 1 star. The earned count and the saved one are separate:
    // lastEarned drops to 1 while the saved value stays at the best, 3.
    EXPECT_EQ(LevelStars::lastEarned, 1);
    EXPECT_EQ(engine::Prefs::GetInt("levelStars3", -1), 3);
    Load(3, 5);
    Seconds(1.2);
    ASSERT_TRUE(Press("LevelsShowBtnFunc"));
    grid = LevelsHandler::_instance();
    EXPECT_EQ(litStars(3), 3);
}

TEST_F(GameScene, LevelOneShowsTheTutorialHandUntilTheFirstTap) {
    Load(1);
    // Looked up by name at each call and not kept in a pointer, because the hand may be missing or
    // gone, and the scene is loaded again further down.
    auto hand = [] { return engine::GameObject::Find("TutorialHand"); };
    auto shown = [&] {
        engine::GameObject* h = hand();
        return h && h->activeInHierarchy();
    };
    Seconds(0.5);
    EXPECT_FALSE(shown()) << "not while loading";
    Seconds(2.0);  // Play presses itself at 1 s and hands over control a second later
    ASSERT_TRUE(StaticChecks::canManualControl);
    ASSERT_TRUE(shown());
    // It slides: its place changes from one moment to the next.
    const float x0 = hand()->transform()->GetChild(0)->position().x;
    Seconds(0.4);
    EXPECT_NE(hand()->transform()->GetChild(0)->position().x, x0);
    engine::Input::PushTap({360.0f, 700.0f});
    world_.Advance(2, 60.0);
    EXPECT_FALSE(shown()) << "gone at the first tap";
    // The extra wait would catch a hand that hides at the tap and comes back a little later.
    Seconds(2.0);
    EXPECT_FALSE(shown()) << "and it stays gone";

    Load(2);
    Seconds(1.2);
    ASSERT_TRUE(Press("PlayBtnFunc"));
    Seconds(1.5);
    EXPECT_FALSE(shown()) << "only level 1 has it";
}

TEST_F(GameScene, TheSkinPopUpFitsItsTextsAndCoversTheResultScreen) {
    struct Size {
        int width, height;
    };
    // Two shapes of screen: 720x1280 is 0.56 as wide as it is high, 420x900 only 0.47, so texts
    // have much less room on the second.
    for (const Size sz : {Size{720, 1280}, Size{420, 900}}) {
        engine::Screen::SetSize(sz.width, sz.height);
        // The first round leaves this saved as 1. Without setting it back, the skin would count as
        // already handed out in the second round and no pop-up would come.
        engine::Prefs::SetInt("isSkinsUnlocked1", 0);  // announced afresh at each size
        GameplayManager& gm = Load(7);
        Seconds(1.2);
        ASSERT_TRUE(Press("PlayBtnFunc"));
        Seconds(1.5);
        gm.LevelCompletedFunc();  // level 7 hands out skin 1 by progress
        world_.Advance(2, 60.0);
        ASSERT_NE(SkinsHandler::_instance(), nullptr);
        engine::GameObject* popUp = SkinsHandler::_instance()->AutoSkinUnlockedPopUpParent.get();
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(engine::Prefs::GetInt("isSkinsUnlocked1", 0), 1);
        ASSERT_TRUE(popUp->activeInHierarchy());
        engine::UISystem::Layout();
        const std::string where = std::to_string(sz.width) + "x" + std::to_string(sz.height);

        engine::GameObject* card = nullptr;
        for (engine::Transform* c : popUp->transform()->children()) {
            if (c->gameObject()->name == "Card") card = c->gameObject();
        }
        ASSERT_NE(card, nullptr);
        const engine::Rect cardRect = card->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect screen{0.0f, 0.0f, float(sz.width), float(sz.height)};
        // The far corner is drawn in by one pixel, so a card that ends exactly on the screen's
        // edge still passes.
        EXPECT_TRUE(screen.Contains(cardRect.min()) && screen.Contains(cardRect.max() - engine::Vec2(1.0f))) << where;
        engine::Button* wear = engine::UISystem::FindButton("SelectAutoUnlockedSkinBtnFunc");
        ASSERT_NE(wear, nullptr);
        const engine::Rect wearRect = wear->GetComponent<engine::RectTransform>()->ScreenRect();

        std::vector<std::pair<std::string, engine::Rect>> texts;
        for (engine::Text* t : card->GetComponentsInChildren<engine::Text>()) {
            // The button's own label lies inside the button, so it would fail the overlap check
            // below.
            if (t->transform()->IsChildOf(wear->transform())) continue;
            const engine::Rect r = t->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_TRUE(t->bestFit || t->wordWrap) << t->text << " may run out of its box at " << where;
            EXPECT_GE(r.x, cardRect.x) << t->text << " at " << where;
            EXPECT_LE(r.x + r.width, cardRect.x + cardRect.width) << t->text << " at " << where;
            EXPECT_FALSE(r.Overlaps(wearRect)) << t->text << " runs under WEAR IT at " << where;
            // Each text is compared with the ones before it and then added to the list, so every
            // pair is tested once and none against itself.
            for (const auto& [other, o] : texts) EXPECT_FALSE(r.Overlaps(o)) << t->text << " over " << other << " at " << where;
            texts.emplace_back(t->text, r);
        }
        const auto named = [&](const std::string& s) {
            return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.first == s; });
        };
        EXPECT_TRUE(named("SPORTY")) << "the skin's name";
        EXPECT_TRUE(named("Unlocked by your progress!"));

        // Nothing of the result screen under it answers a press.
        engine::Button* next = engine::UISystem::FindButton("NextLevelBtnFunc");
        ASSERT_NE(next, nullptr);
        const engine::Vec2 nextCentre = next->GetComponent<engine::RectTransform>()->ScreenRect().center();
        EXPECT_NE(engine::UISystem::ButtonAt(nextCentre), next) << where;
    }
    // The screen size is static and would carry over into later tests.
    engine::Screen::SetSize(720, 1280);
}

TEST_F(GameScene, NothingOnTheTrackAheadHidesBehindTheHud) {
    struct Size {
        int width, height;
    };
    for (const Size sz : {Size{720, 1280}, Size{420, 900}}) {
        engine::Screen::SetSize(sz.width, sz.height);
        const std::string where = std::to_string(sz.width) + "x" + std::to_string(sz.height);
        Load(15);
        Seconds(1.2);
        ASSERT_TRUE(Press("PlayBtnFunc"));
        Seconds(1.0);
        engine::UISystem::Layout();
        // The lowest edge of what the HUD shows across the top in play.
        float hudBottom = float(sz.height);
        for (const char* name : {"LevelProgressBar", "CollectedCoinsStatus", "CollectedItemAsCoinStatus"}) {
            GameObject* o = Named(name);
            if (!o || !o->activeInHierarchy()) continue;
            hudBottom = std::min(hudBottom, o->GetComponent<engine::RectTransform>()->ScreenRect().y);
        }
        // Were none of the elements visible, the limit would stay at the top of the screen and the
        // checks below would prove next to nothing.
        ASSERT_LT(hudBottom, float(sz.height)) << "the HUD is up at " << where;
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const engine::Vec3 father = PlayerController::_instance()->transform()->position();
        // A gunman's chest (1.4 m) anywhere from near to the far end of a long level.
        for (float ahead : {6.0f, 12.0f, 20.0f, 35.0f, 60.0f, 120.0f, 250.0f}) {
            for (float side : {-5.0f, 0.0f, 5.0f}) {
                const engine::Vec3 sp = cam->WorldToScreenPoint(father + engine::Vec3(side, 1.4f, ahead));
                // Below the HUD's lower edge means a smaller y. Seven distances by three sideways
                // positions give 21 points at each screen size.
                EXPECT_LT(sp.y, hudBottom) << ahead << " m ahead, " << side << " m aside, at " << where;
            }
        }
        // The father himself stands low, with the track ahead above him.
        const engine::Vec3 him = cam->WorldToViewportPoint(father + engine::Vec3(0.0f, 1.0f, 0.0f));
        // Viewport heights run from 0 at the bottom to 1 at the top, so the same limits serve both
        // sizes: on the 1280 screen, 0.2 and 0.45 are 256 and 576 pixels.
        EXPECT_GT(him.y, 0.2f) << where;
        EXPECT_LT(him.y, 0.45f) << where;
    }
    engine::Screen::SetSize(720, 1280);
}

TEST_F(GameScene, TheAwakeBossWearsHisOwnBarOverHisHeadAndFlashesWhenHit) {
    Load(20);
    Seconds(1.2);
    ASSERT_TRUE(Press("PlayBtnFunc"));
    Seconds(0.5);
    Boss* boss = engine::FindObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr) << "level 20 has the boss";
    GameObject* bar = Named("BossHealthBar");
    ASSERT_NE(bar, nullptr);
    GameObject* panel = bar->transform()->Find("Panel")->gameObject();
    EXPECT_FALSE(panel->activeSelf()) << "asleep, he shows no bar";

    // Woken by hand, without bringing the player up to him.
    boss->isActive = true;
    Seconds(0.1);
    EXPECT_TRUE(panel->activeSelf());
    // Kept for comparison, to show after the hit that the boss's bar and the player's bar are
    // separate.
    const float fatherFill = GameplayManager::_instance()->playerLifeStatusBarFillImage->fillAmount();
    engine::Image* fill = nullptr;
    for (engine::Image* img : panel->GetComponentsInChildren<engine::Image>()) {
        // The panel holds several images; the one of type Filled is the part that shrinks.
        if (img->type == engine::ImageType::Filled) fill = img;
    }
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount(), Boss::bossHealth / Boss::kFullHealth);

    // Only the number is lowered and no hit function is called, so both the bar and the flash must
    // react to the change in health itself.
    Boss::bossHealth -= 25.0f;
    // About three frames: enough for the drop to be noticed, yet short enough that the flash is
    // still running when it is checked.
    Seconds(0.05);
    EXPECT_NEAR(fill->fillAmount(), (Boss::kFullHealth - 25.0f) / Boss::kFullHealth, 1e-5f);
    auto* flash = boss->GetComponentInChildren<HitFlash>(true);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->flashing()) << "a hit shows on him";
    EXPECT_FLOAT_EQ(GameplayManager::_instance()->playerLifeStatusBarFillImage->fillAmount(), fatherFill);

    // Over him: the bar's centre is above his feet on the screen, and inside the screen.
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 feet = cam->WorldToScreenPoint(boss->transform()->position());
    // The panel's position is already in screen pixels, so it can be compared directly with the
    // projected feet.
    const engine::Vec3 at = panel->transform()->position();
    EXPECT_GT(at.y, feet.y);
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, float(engine::Screen::width()));
}

TEST_F(GameScene, ASuddenDeathShowsInSlowMotionBeforeTheFailCard) {
    GameplayManager& gm = Load(3);
    Seconds(1.2);
    ASSERT_TRUE(Press("PlayBtnFunc"));
    Seconds(1.2);
    gm.GameoverCallFunc();  // a gunman's shot
    // Well inside the death beat, so the slow motion and the flash are seen while the card is
    // still held back.
    Seconds(0.1);
    EXPECT_FALSE(Shown(gm.levelPassFailMenuParent)) << "the card waits while he falls";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GameplayManager::kDeathSlowMotion);
    EXPECT_TRUE(PlayerController::_instance()->isDying());
    auto* flash = HumanAnimController::_instance()->GetComponent<HitFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->flashing());
    EXPECT_FALSE(StaticChecks::canManualControl);
    // Together with the 0.1 s above this runs just past the beat. By then the card must be up and
    // the time scale back at 1, or the menus and the next level would go on in slow motion.
    Seconds(GameplayManager::kDeathBeatSeconds);
    EXPECT_TRUE(Shown(gm.levelPassFailMenuParent));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameScene, BuyingOrChoosingASkinIsCelebrated) {
    StaticChecks::totalCoins = 25000;
    Load(3);
    Seconds(1.2);
    ASSERT_TRUE(Press("SkinShowBtnFunc"));
    auto* cards = engine::FindObjectOfType<UiSkinCards>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->previews.size(), size_t(game::content::kSkinButtons));
    // Counts the pieces in the current world afresh at each call, so the same lambda shows none
    // before, many after the purchase, and none again later.
    const auto confetti = [] { return int(engine::World::Current().FindObjectsOfType<UiConfettiPiece>().size()); };
    EXPECT_EQ(confetti(), 0);
    // Taken before the press, so that only sounds started by the purchase are searched.
    const uint64_t mark = engine::Sfx::LastPlayNumber();
    ASSERT_TRUE(Press("SkinSelectBtnFunc", "2"));  // bought: 20000 of the 25000
    world_.Advance(1, 60.0);
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 2);
    EXPECT_EQ(cards->celebrations(), 1);
    EXPECT_GT(confetti(), 10);
    std::vector<std::string> clips;
    for (const engine::SfxPlay& p : engine::Sfx::PlaysSince(mark)) clips.push_back(p.clip);
    // The purchase has its own sound in addition to the ordinary click and does not replace it.
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SkinUnlock"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "ButtonClick"), clips.end());
    Seconds(2.0);
    EXPECT_EQ(confetti(), 0) << "the confetti clears itself away";
    // Skin 0 is already unlocked, so nothing is bought here; the count of celebrations rises by
    // one all the same.
    ASSERT_TRUE(Press("SkinSelectBtnFunc", "0"));  // choosing an unlocked one: celebrated too
    world_.Advance(1, 60.0);
    EXPECT_EQ(cards->celebrations(), 2);
    // After the purchase 5000 of the 25000 coins are left, too few for skin 3. The count must stay
    // at 2.
    ASSERT_TRUE(Press("SkinSelectBtnFunc", "3"));  // refused: not enough coins, no party
    world_.Advance(1, 60.0);
    EXPECT_EQ(cards->celebrations(), 2);
}

TEST_F(GameScene, StartUpLoadsTheGameplayScene) {
    // Loaded directly and not through Load, which sets a level and expects a gameplay controller
    // that this scene does not have yet.
    world_.LoadScene(game::kStartupScene);
    Initialiser* init = engine::FindObjectOfType<Initialiser>();
    ASSERT_NE(init, nullptr);
    EXPECT_TRUE(init->analyticsObj);
    ASSERT_TRUE(init->loadingText);
    EXPECT_EQ(init->loadingText->text, "Loading...");
    // The start-up scene moves on by itself within this time. It is replaced then, so init must
    // not be read any more.
    Seconds(0.3);
    EXPECT_EQ(world_.activeScene(), game::kGameplayScene);
    EXPECT_NE(GameplayManager::_instance(), nullptr);
}

}  // namespace
