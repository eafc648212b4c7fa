// Fights a person can win and deaths he can see coming, played through the whole game on the
// fixture levels: the awake boss against a held FIRE, the life bar round a guard's kick.
#include "support/game/HazardGame.h"

#include "engine/core/World.h"
#include "game/bot/AutoplayRunner.h"
#include "game/characters/Boss.h"
#include "game/characters/BossBullet.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using nlohmann::json;
using testing_support::HazardGame;

bool BossAlive(HazardGame& g) {
    const json dump = g.Dump();
    for (const json& e : dump["enemies"]) {
        if (e["kind"] == "boss") return true;
    }
    return false;
}

float FatherZ() { return PlayerController::_instance()->transform()->position().z; }

// The boss stands at z 24; his detector reaches him once the father is within some 11.8 m.
constexpr float kBossZ = 24.0f;

TEST(FairBoss, AnAwakeBossFallsToAHeldFireWithOneStepAside) {
    HazardGame g("boss");
    ASSERT_TRUE(g.started());
    ASSERT_TRUE(g.TapWorld(Vec3(0.0f, 0.0f, kBossZ - 9.0f)));
    ASSERT_TRUE(g.RunUntil([] { return FatherZ() > kBossZ - 9.5f; }, 5.0));
    g.Seconds(0.5);
    // Hold FIRE, step a metre to the side once, and hold on until he falls.
    int shotsSeen = 0;
    ASSERT_TRUE(g.Hold("FireBulletFunc", 10.0));
    shotsSeen += int(engine::FindObjectsOfType<BossBullet>().size());
    ASSERT_TRUE(g.TapWorld(Vec3(1.0f, 0.0f, kBossZ - 9.0f)));
    g.Seconds(0.5);
    ASSERT_TRUE(g.Hold("FireBulletFunc", 14.0));
    g.Seconds(3.0);
    EXPECT_TRUE(Boss::fightOn || !BossAlive(g)) << "he was awake";
    EXPECT_GT(shotsSeen, 0) << "he fired back";
    EXPECT_FALSE(BossAlive(g));
    EXPECT_TRUE(StaticChecks::canManualControl) << "the father lived through the fight";
}

TEST(FairBoss, TheSensiblePlayerBeatsHimAwake) {
    HazardGame g("boss");
    ASSERT_TRUE(g.started());
    game::bot::BotSettings s;
    s.player = game::bot::PlayerModel::Sensible;
    s.decisionInterval = 0.5f;
    s.tapInterval = 0.5f;
    game::bot::AutoplayRunner bot(s);
    bool sawShot = false, fired = false;
    const bool done = g.RunUntil([&] {
        bot.Step();
        sawShot = sawShot || !engine::FindObjectsOfType<BossBullet>().empty();
        fired = fired || bot.holdingFire();
        return StaticChecks::isLevelFinish || !StaticChecks::canCheckForGameOver;
    }, 60.0);
    ASSERT_TRUE(done);
    EXPECT_TRUE(StaticChecks::isLevelFinish) << bot.lastDecision();
    EXPECT_TRUE(fired);
    EXPECT_TRUE(sawShot) << "won awake, not out of his range";
}

TEST(FairBoss, HisShotCostsAQuarterOfTheFathersLifeNotTheAttempt) {
    HazardGame g("boss");
    ASSERT_TRUE(g.started());
    GameplayManager* gm = GameplayManager::_instance();
    ASSERT_TRUE(gm);
    // Walk up into his range and stand there, not firing: his shots come down the track.
    ASSERT_TRUE(g.TapWorld(Vec3(0.4f, 0.0f, kBossZ - 10.0f)));
    ASSERT_TRUE(g.RunUntil([&] { return gm->playerLifeAmount < 1.0f; }, 30.0));
    EXPECT_NEAR(gm->playerLifeAmount, 0.75f, 1e-4f);
    EXPECT_TRUE(StaticChecks::canManualControl);
    // Four hits end it.
    ASSERT_TRUE(g.RunUntil([] { return !StaticChecks::canManualControl; }, 60.0));
    EXPECT_LE(gm->playerLifeAmount, 0.0f);
}

// ------------------------------------------------------------------------------ the life bar

TEST(FairLifeBar, TheDrainStopsAtTheKickAndTheBarStaysWhileLifeIsBelowFull) {
    HazardGame g("guard");
    ASSERT_TRUE(g.started());
    GameplayManager* gm = GameplayManager::_instance();
    ASSERT_TRUE(g.TapWorld(Vec3(0.0f, 1.0f, 10.0f)));  // the guard's chest: the father runs at him
    ASSERT_TRUE(g.RunUntil([] { return HumanAnimController::kick; }, 8.0));
    const float atKick = gm->playerLifeAmount;
    EXPECT_LT(atKick, 1.0f) << "his range cost something on the way in";
    g.Seconds(0.6);  // the kicked guard's range lingers until he falls
    EXPECT_FLOAT_EQ(gm->playerLifeAmount, atKick) << "no drain after the kick";
    g.Seconds(1.2);
    EXPECT_TRUE(gm->playerLifeStatusBarParent->activeInHierarchy()) << "shown while below full";
    // Out of harm's way his life comes back, and the bar goes once it is full.
    ASSERT_TRUE(g.RunUntil([&] { return gm->playerLifeAmount >= 1.0f; }, 20.0));
    g.Seconds(2.5);
    EXPECT_FALSE(gm->playerLifeStatusBarParent->activeInHierarchy());
}

}  // namespace
