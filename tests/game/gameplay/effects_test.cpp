// Feedback effects: the dispatcher's purposes, vibration, the counters, the shared life bar,
// confetti, the level-end reward sequence and the camera operations.
#include "support/game/GameplayFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollow.h"
#include "game/characters/Boss.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include "game/content/effects/Effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vec3;
using testing_support::On;
using testing_support::Scene;
using Strings = std::vector<std::string>;

namespace {

// Calls GameplayManager's effect methods in a small Scene and checks what they leave in the world,
// in the counters and in the fixture's records. Named finds the copies by template name and leaves
// out those about to be destroyed. TakeSounds and TakeVibrations hand over what was recorded and
// empty the record, so a test drains it before the call it wants to measure. Time moves on through
// s.f.Frames and s.f.Seconds at 60 frames a second, which lets the tests look at coroutines at
// chosen moments.
std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : engine::World::Current().objects()) {
        if (!o->isDestroyPending() && o->name == name) out.push_back(o);
    }
    return out;
}

// A copy without a Text yields a marker string, so the comparison fails with a readable message
// instead of a null dereference.
std::string TextOf(GameObject* copy) {
    auto* t = copy->GetComponentInChildren<engine::Text>(true);
    return t ? t->text : "<no text>";
}

}  // namespace

TEST(Effects, EachPurposeMakesItsCopyCountsSoundsAndVibrates) {
    // Where the copy hangs: Screen is under the canvas at the projected pixel, World under
    // allLevelGraphicParent at the given point, Loose at the given point with no parent.
    enum Where { Screen, World, Loose };
    struct Case {
        const char* purpose;
        const char* copy;  // template name of the copy ("" for none)
        Where where;
        float scale;
        const char* text;      // fly text ("" for none)
        int particles;         // 0 none, 1 black, 2 red
        Strings sounds;
        std::vector<int> vibrations;
        int coins, items;
    };
    // Purposes are case-sensitive: "coinCollect2d" adds a coin, while "CoinCollect2d" does as
    // little as the unknown "nothing". The plus texts add 50 or 10 to the items and leave the
    // coins alone.
    const Case cases[] = {
        {"plus_50_flytext", "plusFlyText", Screen, 1, "+50", 0, {}, {60}, 0, 50},
        {"plus_10_flytext", "plusFlyText", Screen, 1, "+10", 0, {}, {60}, 0, 10},
        {"coinCollect2d", "coinGraphic", Screen, 1, "", 0, {}, {60}, 1, 0},
        {"bulletPop", "ballPopEfx", World, 1, "", 1, {"BallPop"}, {}, 0, 0},
        {"enemyPop", "kickBurstEfx", Loose, 1, "", 0, {"BallPop"}, {}, 0, 0},
        {"showstars", "ringCollectStartsEfx", World, 1, "", 0, {}, {60}, 0, 0},
        {"coinsblast", "coinsBlastEfx", World, 15, "", 0, {}, {}, 0, 0},
        {"fireblast", "fireBlastSmallEfx", World, 0.3f, "", 0, {"bomb_explotion_small"}, {}, 0, 0},
        {"fireblastBig", "fireBlastBigEfx", World, 0.3f, "", 0, {"bomb_explosion_big"}, {}, 0, 0},
        {"bullet_Hit", "bloodHitEfx", World, 2, "", 2, {"BulletFire"}, {25, 25}, 0, 0},
        {"CoinCollect2d", "", World, 1, "", 0, {}, {}, 0, 0},
        {"nothing", "", World, 1, "", 0, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        // A new scene for each case starts the counters at zero and leaves Named only this case's
        // copy to find.
        Scene s(3);
        GameplayManager& gm = s.gm();
        const size_t objectsBefore = engine::World::Current().objectCount();
        // Drops the sounds made while the scene started, so the list below holds those of this one
        // call.
        s.f.TakeSounds();
        const Vec3 at(1.0f, 0.5f, 8.0f);
        gm.CreateEfxFunc(at, c.purpose);

        EXPECT_EQ(s.f.TakeSounds(), c.sounds);
        EXPECT_EQ(s.f.TakeVibrations(), c.vibrations);
        EXPECT_EQ(gm.collectedCoins, c.coins);
        EXPECT_EQ(gm.collectedItemAsCoin, c.items);
        if (std::string(c.copy).empty()) {
            // The object count also catches a copy made under an unexpected name, which Named
            // could not find.
            EXPECT_EQ(engine::World::Current().objectCount(), objectsBefore);
            continue;
        }
        const auto copies = Named(c.copy);
        ASSERT_EQ(copies.size(), 1u);
        GameObject* copy = copies[0];
        engine::Transform* parent = copy->transform()->parent();
        switch (c.where) {
            case Screen: {
                EXPECT_EQ(parent, gm.canvasRef->transform());
                // Screen copies live in pixels, so the world point is projected through the main
                // camera before the comparison.
                const Vec3 screen = engine::Camera::main()->WorldToScreenPoint(at);
                EXPECT_NEAR(copy->transform()->position().x, screen.x, 0.01f);
                EXPECT_NEAR(copy->transform()->position().y, screen.y, 0.01f);
                break;
            }
            case World:
                EXPECT_EQ(parent, gm.allLevelGraphicParent->transform());
                EXPECT_NEAR(glm::distance(copy->transform()->position(), at), 0.0f, 1e-4f);
                break;
            case Loose:
                EXPECT_EQ(parent, nullptr);
                EXPECT_NEAR(glm::distance(copy->transform()->position(), at), 0.0f, 1e-4f);
                break;
        }
        EXPECT_EQ(copy->transform()->localScale(), Vec3(c.scale));
        if (*c.text) {
            EXPECT_EQ(TextOf(copy), c.text);
        }
        if (c.particles) {
            auto* ps = copy->GetComponent<engine::ParticleSystem>();
            ASSERT_NE(ps, nullptr);
            EXPECT_EQ(ps->startColor, c.particles == 1 ? engine::Color::Black() : engine::Color::Red());
        }
    }
}

TEST(Effects, AKickBurstsIntoStarsDustAndConfettiWithNoRedSpray) {
    Scene s(3);
    // The templates must be registered before Effects() is asked for kickBurst.
    game::content::RegisterEffectTemplates();
    GameObject* burst = engine::Instantiate(game::content::Effects().kickBurst, Vec3(0.0f), engine::QuatIdentity(), nullptr);
    ASSERT_NE(burst, nullptr);
    const auto systems = burst->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_GE(systems.size(), 3u) << "stars, dust and confetti";
    bool stars = false;
    // Pure red (1, 0, 0) counts as reddish; an orange of (1, 0.5, 0) does not, because its green
    // is above 0.35.
    auto reddish = [](engine::Color k) { return k.r > 0.6f && k.g < 0.35f && k.b < 0.35f; };
    for (engine::ParticleSystem* ps : systems) {
        stars |= ps->look == engine::ParticleLook::Star;
        // The second colour matters only when the system mixes between two, so it is ignored
        // otherwise.
        EXPECT_FALSE(reddish(ps->startColor) || (ps->randomBetweenColors && reddish(ps->startColor2)))
            << ps->gameObject()->name << " sprays red";
    }
    EXPECT_TRUE(stars);
}

TEST(Effects, CheerUpTextsComeFromTheTwelveWordsWithPerfectTwiceAsOften) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    int perfect = 0, smooth = 0;
    const int n = 2400;
    // No frame runs between the calls and the count, so no copy can time out before it is counted.
    for (int i = 0; i < n; ++i) gm.CreateEfxFunc(Vec3(0.0f), "cheerupflytext");
    const auto copies = Named("cheerupFlyText");
    ASSERT_EQ(copies.size(), size_t(n));
    for (GameObject* c : copies) {
        const std::string t = TextOf(c);
        EXPECT_NE(std::find(gm.cheerUpDialogues.begin(), gm.cheerUpDialogues.end(), t), gm.cheerUpDialogues.end()) << t;
        perfect += t == "PERFECT!";
        smooth += t == "SMOOTH!";
    }
    // Of 2400 draws about 400 should be PERFECT! and about 200 SMOOTH!. The tolerance of 0.03 is
    // 72 copies, roughly four standard deviations for the first and five for the second, so chance
    // alone hardly ever fails this.
    EXPECT_NEAR(double(perfect) / n, 2.0 / 12.0, 0.03);
    EXPECT_NEAR(double(smooth) / n, 1.0 / 12.0, 0.03);
    EXPECT_EQ(gm.collectedItemAsCoin, 0);
}

TEST(Effects, CountersShowTheCollectedCoinsAndItemsAndShakeOnEveryItemChange) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    for (int i = 0; i < 12; ++i) gm.CreateEfxFunc(Vec3(0.0f), "coinCollect2d");
    for (int i = 0; i < 3; ++i) gm.CreateEfxFunc(Vec3(0.0f), "plus_50_flytext");
    // The counter texts are read after a frame has passed: 12 coins show as "+12", and three times
    // 50 items as "150" without a plus.
    s.f.Frames(1);
    EXPECT_EQ(gm.collectedCoinsTxt->text, "+12");
    EXPECT_EQ(gm.collectedItemAsCoinTxt->text, "150");
    EXPECT_GE(engine::Tween::Count(gm.collectedItemAsCoinTxt->gameObject()), 1);

    // A frame without a change starts no new shake.
    engine::Tween::Stop(gm.collectedItemAsCoinTxt->gameObject());
    // The running shake was stopped first, so a tween found after this frame could only be a new
    // one.
    s.f.Frames(1);
    EXPECT_EQ(engine::Tween::Count(gm.collectedItemAsCoinTxt->gameObject()), 0);
}

TEST(Effects, VibrationFollowsTheSetting) {
    for (int setting : {1, 0}) {
        // The setting is changed in the scene's set-up hook, so it is in place before the first
        // call.
        Scene s(3, [&] { StaticChecks::vibrateOnOrOff = setting; });
        GameplayManager& gm = s.gm();
        gm.GamePlayVibrate(60);
        gm.GamePlayVibrate(25);
        gm.GamePlayVibrate(100);
        gm.GamePlayVibrate(250);
        // With the setting on, 60 and 25 are recorded as given, while 100 and 250 both arrive as
        // -1. With it off, nothing is recorded at all.
        const std::vector<int> expected = setting ? std::vector<int>{60, 25, -1, -1} : std::vector<int>{};
        EXPECT_EQ(s.f.TakeVibrations(), expected) << "setting " << setting;
    }
}

TEST(Effects, HitsOnTheFatherEmptyTheBarOnTheFortiethAndKill) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    StaticChecks::canManualControl = true;
    // Hidden by hand, so that the check after the loop proves a hit brings the bar up.
    gm.playerLifeStatusBarParent->SetActive(false);
    // Each hit takes 0.025, so 0.975 is left after the first and 0.025 after the 39th. The asserts
    // stop at the first hit that goes wrong.
    for (int hit = 1; hit <= 39; ++hit) {
        gm.PlayerLifeStatusBarRefreshFunc(false);
        ASSERT_NEAR(gm.playerLifeStatusBarFillImage->fillAmount(), 1.0 - 0.025 * hit, 1e-4) << "hit " << hit;
        ASSERT_TRUE(StaticChecks::canManualControl) << "hit " << hit;
    }
    EXPECT_TRUE(On(gm.playerLifeStatusBarParent));

    gm.PlayerLifeStatusBarRefreshFunc(false);
    // Near zero this comparison leaves almost no room, so the rounding error of forty subtractions
    // may not remain as a sliver of life.
    EXPECT_FLOAT_EQ(gm.playerLifeStatusBarFillImage->fillAmount(), 0.0f);
    EXPECT_FALSE(StaticChecks::canManualControl);

    // The bar stays while his life is below full.
    s.f.Seconds(2.5);
    EXPECT_TRUE(On(gm.playerLifeStatusBarParent));
}

// Out of harm's way his life refills, and the bar goes once it is full again.
TEST(Effects, TheFathersLifeRefillsOutOfHarmsWayAndTheBarThenHides) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    StaticChecks::canManualControl = true;
    for (int hit = 0; hit < 8; ++hit) gm.PlayerLifeStatusBarRefreshFunc(false);  // 0.8 left
    // Eight hits of 0.025 took 0.2. At 1.9 s nothing may be back, at 3.1 s some must be, and at
    // 5.6 s the bar must be full and hidden.
    s.f.Seconds(1.9);
    EXPECT_NEAR(gm.playerLifeAmount, 0.8f, 1e-4f) << "nothing comes back at once";
    s.f.Seconds(1.2);
    EXPECT_GT(gm.playerLifeAmount, 0.8f);
    EXPECT_TRUE(On(gm.playerLifeStatusBarParent));
    s.f.Seconds(2.5);
    EXPECT_FLOAT_EQ(gm.playerLifeAmount, 1.0f);
    EXPECT_FALSE(On(gm.playerLifeStatusBarParent));
}

// The step once divided by what the boss had left: after a boss kill (0 left) one hit on
// the father emptied the bar, and a boss worn down on an earlier level made every level's
// guards deadlier.
TEST(Effects, AFatherHitTakesAFortiethWhateverTheBossHasLeft) {
    for (float left : {250.0f, 100.0f, 1.0f, 0.0f}) {
        Scene s(3);
        // Set after the scene is built, because starting an attempt puts the boss back to full
        // health.
        Boss::bossHealth = left;
        StaticChecks::canManualControl = true;
        s.gm().PlayerLifeStatusBarRefreshFunc(false);
        // One fortieth off a full bar leaves 0.975, the same for each amount in the list.
        EXPECT_NEAR(s.gm().playerLifeStatusBarFillImage->fillAmount(), 0.975f, 1e-5f) << left << " left";
        EXPECT_TRUE(StaticChecks::canManualControl) << left << " left";
    }
}

TEST(Effects, EveryAttemptStartsWithAFullBossAndAFullFather) {
    // bossHealth is static and outlives a scene, so the hook plants a dead boss and the start must
    // overwrite it.
    Scene s(3, [] { Boss::bossHealth = 0.0f; });
    EXPECT_EQ(Boss::bossHealth, Boss::kFullHealth);
    EXPECT_FLOAT_EQ(s.gm().playerLifeAmount, 1.0f);
    EXPECT_FLOAT_EQ(s.gm().playerLifeStatusBarFillImage->fillAmount(), 1.0f);
}

TEST(Effects, HitsOnTheBossLeaveTheFathersBarToTheFather) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    StaticChecks::canManualControl = true;
    // One hit puts the father's bar at 0.975 rather than full, so boss hits that refilled it would
    // show as well as ones that drained it.
    gm.PlayerLifeStatusBarRefreshFunc(false);
    const float fatherFill = gm.playerLifeStatusBarFillImage->fillAmount();
    for (int hit = 1; hit <= 250; ++hit) {
        Boss::bossHealth -= 1.0f;
        Boss::BossLifeBarRefreshFunc();
    }
    EXPECT_FLOAT_EQ(gm.playerLifeStatusBarFillImage->fillAmount(), fatherFill) << "the boss has a bar of his own";
    EXPECT_TRUE(StaticChecks::canManualControl);
    EXPECT_NEAR(fatherFill, 0.975f, 1e-5f);
}

TEST(Effects, ConfettiUsesSchemeFiveAtTheLaunchPoints) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    // The scheme has to be chosen before confetti is asked for: the 5 selected here is the one at
    // the end of the template names below.
    gm.SetPlayerSkinToConfettiFunc();
    EXPECT_EQ(gm.selectedConfettiEfx, 5);

    gm.ShowConfettiLeftAndRightSideOfPlayerFunc();
    const auto fountains = Named("confettiFountain5");
    ASSERT_EQ(fountains.size(), 2u);
    for (GameObject* f : fountains) EXPECT_EQ(f->transform()->parent(), gm.allLevelGraphicParent->transform());
    // x and y of the launch points, z of the player (at the origin: no player in this scene)
    EXPECT_EQ(fountains[0]->transform()->position(), Vec3(-3.0f, 1.0f, 0.0f));
    EXPECT_EQ(fountains[1]->transform()->position(), Vec3(3.0f, 1.0f, 0.0f));

    // No frame has to pass: StartCoroutine runs the routine up to its first wait, and the four
    // bursts are made before that.
    gm.StartCoroutine(gm.ShowConfettiBlast());
    const auto bursts = Named("confettiDirectional5");
    ASSERT_EQ(bursts.size(), 4u);
    for (GameObject* b : bursts) EXPECT_EQ(b->transform()->parent(), gm.All_Position_Reference_Objs_Parent->transform());
}

TEST(Effects, TheRewardCountUpGoesInStepsOfThreeHundred) {
    struct Case {
        int items;
        int coins;
    };
    // The items cover one step (10), no step (0), one to seven steps depending on the draw (100),
    // and a start already above 300 (301).
    for (Case c : {Case{10, 4}, Case{0, 4}, Case{100, 0}, Case{301, 2}}) {
        SCOPED_TRACE("items " + std::to_string(c.items));
        Scene s(3, 3);
        GameplayManager& gm = s.gm();
        gm.collectedItemAsCoin = c.items;
        gm.collectedCoins = c.coins;
        gm.rewardReachedByNumberX = 25;  // the gate reached; the sequence draws its own
        gm.SetPlayerSkinToConfettiFunc();  // as Play does
        s.f.TakeSounds();
        gm.StartCoroutine(gm.LevelEndRewardResultFunc());
        // These sounds and the confetti come in the part of the sequence that runs inside
        // StartCoroutine, before any time passes.
        EXPECT_EQ(s.f.TakeSounds(), (Strings{"LevelComplete", "happyKids", "claps"}));
        EXPECT_EQ(Named("confettiDirectional5").size(), 4u);

        s.f.Seconds(2.02);
        const auto texts = Named("xRewardFlyText");
        ASSERT_EQ(texts.size(), 1u);
        // Read only now, because the sequence replaces the planted 25 with its own draw within
        // these two seconds.
        const int x = gm.rewardReachedByNumberX;
        EXPECT_GE(x, 2);
        EXPECT_LE(x, 19);
        EXPECT_EQ(TextOf(texts[0]), std::to_string(x) + "x Reward");

        const int64_t product = int64_t(c.items) * x;
        // Adding 299 rounds the division up. With 301 items and x = 2 the product is 602, and 901
        // / 300 gives 3 steps, so the count ends at 301 + 900 = 1201. A product of 0 gives no
        // step.
        const int steps = int((product + 299) / 300);
        const int finalItems = c.items + 300 * steps;
        // One second of pause, one frame for each step, and 0.55 s for the blast and its sound to
        // follow.
        s.f.Seconds(1.0 + steps / 60.0 + 0.55);
        EXPECT_EQ(gm.collectedItemAsCoin, finalItems);
        EXPECT_EQ(Named("coinsBlastEfx").size(), 1u);
        EXPECT_EQ(Named("coinsBlastEfx")[0]->transform()->position(), Vec3(0.0f, 3.0f, 0.0f));
        EXPECT_EQ(s.f.TakeSounds(), Strings{"coinBunchCollect"});
        // The items are counted up but not yet paid in; this moment lies before the transfer that
        // the next wait brings.
        EXPECT_EQ(gm.collectedCoins, c.coins);

        s.f.Seconds(0.55);
        // With 10 items and 4 coins this is 4 + 310 = 314. The result menu must stay closed until
        // after this sum.
        EXPECT_EQ(gm.collectedCoins, c.coins + finalItems);
        EXPECT_FALSE(On(gm.levelPassFailMenuParent));
        s.f.Seconds(1.5);
        EXPECT_TRUE(On(gm.levelPassFailMenuParent));
        EXPECT_EQ(gm.passOrFailTxt->text, "LEVEL 3 COMPLETED");
    }
}

TEST(Effects, TenItemsAtTimesSevenEndAtThreeHundredAndTen) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    gm.collectedItemAsCoin = 10;
    // Every multiplier from 2 to 19 turns 10 items into one step of 300, so the draw does
    // not matter here; x7 is the worked example.
    gm.StartCoroutine(gm.LevelEndRewardResultFunc());
    // Just past the 2.02 + 1 + 1/60 + 0.55 = 3.59 s that the count-up test allows for a single
    // step.
    s.f.Seconds(3.6);
    EXPECT_EQ(gm.collectedItemAsCoin, 310);
}

TEST(Effects, TheRewardMultiplierIsDrawnFromTwoToNineteen) {
    // Indexed by the multiplier itself, so 20 entries make 19 the last valid index; the range
    // asserts below run before the increment.
    std::vector<int> seen(20, 0);
    Scene s(3);
    GameplayManager& gm = s.gm();
    for (int i = 0; i < 200; ++i) {
        gm.StartCoroutine(gm.LevelEndRewardResultFunc());
        s.f.Seconds(2.02);
        ASSERT_GE(gm.rewardReachedByNumberX, 2);
        ASSERT_LE(gm.rewardReachedByNumberX, 19);
        ++seen[size_t(gm.rewardReachedByNumberX)];
        // Ends each sequence once its number is drawn, so no earlier run is still counting when
        // the next one starts.
        gm.StopAllCoroutines();
    }
    // If all 18 values are equally likely, 200 draws miss some value about twice in ten thousand
    // runs.
    for (int x = 2; x <= 19; ++x) EXPECT_GT(seen[size_t(x)], 0) << x;
}

TEST(Effects, TheWorldCoinTargetSitsTenUnitsInFrontOfTheCounter) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    engine::Camera* cam = engine::Camera::main();
    const Vec3 pixels = gm.coinCollectEndPosRef2d->transform()->position();
    // The counter's anchor is in pixels; the z of 10 is the distance in front of the camera at
    // which that pixel is turned into a world point.
    const Vec3 expected = cam->ScreenToWorldPoint(Vec3(pixels.x, pixels.y, 10.0f));
    EXPECT_NEAR(glm::distance(gm.coinCollectEndPosRef3d->transform()->position(), expected), 0.0f, 1e-3f);
    // Laid out: the anchor is near the screen's top-left corner, not at the origin.
    EXPECT_GT(pixels.y, 600.0f);
}

TEST(Effects, CameraOperationsForSceneBindings) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    // The shake is handed to a CameraFollow on the camera object, so one is added before the call.
    auto* follow = gm.mainCameraRef->AddComponent<CameraFollow>();
    gm.ShakeMainCameraFunc();
    EXPECT_FLOAT_EQ(follow->shakeDuration, 0.1f);

    s.f.Frames(1);  // a frame of 1/60 s: each zoom call closes 1/60 of the gap
    engine::Transform* cam = gm.mainCameraRef->transform();
    const Vec3 start = cam->localPosition();
    gm.ZoomOutMainCameraFunc();
    const Vec3 expected = start + (gm.camZoomOutPos - start) * (1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(cam->localPosition(), expected), 0.0f, 1e-3f);
    // ZoomIn is driven by camZoomOutTime too: 1000 times 1/60 is about 16.7, far above the clamp.
    gm.camZoomOutTime = 1000.0f;  // t clamps at 1: one call lands on the target
    gm.ZoomInMainCameraFunc();
    EXPECT_NEAR(glm::distance(cam->localPosition(), gm.camZoomInPos), 0.0f, 1e-4f);
}

TEST(Effects, FireBulletPlacesTheBulletAtItsSpawnPoint) {
    Scene s(3);
    GameplayManager& gm = s.gm();
    gm.bulletSpawnPosRef->transform()->SetPosition(Vec3(0, 1, 4));
    // The direction mark differs from the spawn mark in z, 2 against 4, so a bullet placed at the
    // wrong one would be noticed.
    gm.bulletDirectionPosRef->transform()->SetPosition(Vec3(0, 1, 2));
    gm.FireBulletFunc();
    const auto bullets = Named("bullet");
    ASSERT_EQ(bullets.size(), 1u);
    // Exact equality works because no frame has run since the shot, so the bullet has not moved
    // yet.
    EXPECT_EQ(bullets[0]->transform()->position(), Vec3(0, 1, 4));
    EXPECT_EQ(bullets[0]->transform()->parent(), gm.allLevelGraphicParent->transform());
}
