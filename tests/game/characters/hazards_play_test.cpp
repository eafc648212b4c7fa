// The hazards in play: fixture levels of tests/fixtures/hazards played through the whole
// game (its own scene, HUD and input path), by taps on the world and presses of buttons, and
// read back through the driver's dump as a person scripting the game would.
#include "support/game/HazardGame.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/Boss.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using nlohmann::json;
using testing_support::HazardGame;

Vec3 Flat(const json& p) { return Vec3(p[0].get<float>(), 0.0f, p[2].get<float>()); }

// The dump's entry for one hazard; null when it is not in the scene.
json Enemy(const json& dump, const std::string& kind, const std::string& name) {
    for (const json& e : dump["enemies"]) {
        if (e["kind"] == kind && e["name"] == name) return e;
    }
    return nullptr;
}

Vec3 Destination() {
    PlayerController* pc = PlayerController::_instance();
    return pc && pc->agent() ? pc->agent()->destination() : Vec3(-999.0f);
}

// ------------------------------------------------------------------------------ taps

TEST(HazardTaps, ATapThroughARangeOrTheDetectorWalksToTheTappedGround) {
    HazardGame g("guard");
    ASSERT_TRUE(g.started());
    // The range sphere (3.5 m round the guard at z 10) and the detector's box (10 m ahead of
    // the father, 18 m wide) both stand between the camera and these points.
    for (const Vec3 target : {Vec3(2.5f, 0.0f, 12.5f), Vec3(-3.0f, 0.0f, 10.0f), Vec3(4.0f, 0.0f, 14.0f)}) {
        SCOPED_TRACE(testing::Message() << "tap at " << target.x << ", " << target.z);
        ASSERT_TRUE(g.TapWorld(target));
        const Vec3 d = Destination();
        EXPECT_NEAR(d.x, target.x, 0.05f);
        EXPECT_NEAR(d.z, target.z, 0.05f);
        EXPECT_FALSE(PlayerController::_instance()->isAutoTargetSelected);
    }
}

TEST(HazardTaps, ATapOnAStandingGuardSelectsHimAndTheFatherKicksHimItemsThenCoins) {
    HazardGame g("guard");
    ASSERT_TRUE(g.started());
    ASSERT_TRUE(g.TapWorld(Vec3(0.0f, 1.0f, 10.0f)));  // his chest
    EXPECT_TRUE(PlayerController::_instance()->isAutoTargetSelected);
    const json before = g.Dump();
    ASSERT_FALSE(Enemy(before, "guard", "Guard1").is_null());
    EXPECT_TRUE(Enemy(before, "guard", "Guard1")["active"]);

    // He walks up to the guard, kicks him (the guard is no longer active), and half a second
    // later the items counter shows the kick's 50.
    ASSERT_TRUE(g.RunUntil([&] {
        const json e = Enemy(g.Dump(), "guard", "Guard1");
        return !e.is_null() && !e["active"].get<bool>();
    }, 8.0));
    EXPECT_EQ(g.Dump()["GameplayManager"]["collectedItemAsCoin"], 0);
    const int coinsAtKick = g.Dump()["GameplayManager"]["collectedCoins"];
    ASSERT_TRUE(g.RunUntil([&] { return g.Dump()["GameplayManager"]["collectedItemAsCoin"] == 50; }, 1.0));
    EXPECT_EQ(g.Dump()["GameplayManager"]["collectedCoins"], coinsAtKick) << "items first, coins later";
    EXPECT_FALSE(PlayerController::_instance()->isAutoTargetSelected);

    // Two seconds as a rag-doll, then 50 coins and the guard is gone.
    ASSERT_TRUE(g.RunUntil([&] { return Enemy(g.Dump(), "guard", "Guard1").is_null(); }, 3.0));
    EXPECT_EQ(g.Dump()["GameplayManager"]["collectedCoins"], coinsAtKick + 50);
    EXPECT_TRUE(StaticChecks::canManualControl) << "the father lived through the approach";
}

// ------------------------------------------------------------------------------ the boss

TEST(HazardBoss, TheFireControlShowsOnlyWithGunmenAndAPressFiresOneShot) {
    {
        HazardGame g("guard");
        ASSERT_TRUE(g.started());
        g.Seconds(0.6);
        EXPECT_FALSE(g.Press("FireBulletFunc")) << "no gunmen here";
    }
    HazardGame g("boss");
    ASSERT_TRUE(g.started());
    g.Seconds(0.6);
    ASSERT_TRUE(g.Press("FireBulletFunc"));
    g.Seconds(3.0);  // the shot flies 24 m to the boss
    EXPECT_EQ(g.Dump()["bossHealth"], 249.0);
    EXPECT_NEAR(g.Dump()["lifeBar"].get<double>(), 249.0 / 250.0, 1e-5);
    const Vec3 father = Flat(g.Dump()["player"]["position"]);
    EXPECT_NEAR(father.z, 0.0f, 0.1f) << "a press on the fire control is not a walk";
}

TEST(HazardBoss, EachBulletTakesOneStepOfTheBarAndTheHitAfterZeroKillsHimAndOpensHisWall) {
    HazardGame g("boss");
    ASSERT_TRUE(g.started());
    g.Seconds(0.6);
    // Hold fire from the start line: two seconds of fire, then watch the bar against the count.
    ASSERT_TRUE(g.Hold("FireBulletFunc", 2.0));
    g.Seconds(3.0);
    const double health = g.Dump()["bossHealth"];
    EXPECT_LT(health, 250.0 - 20.0) << "about 12 shots a second";
    EXPECT_NEAR(g.Dump()["lifeBar"].get<double>(), health / 250.0, 1e-5);

    // Bring him to 0 and fire once more: that shot kills him and his wall opens.
    Boss::bossHealth = 1.0f;
    ASSERT_TRUE(g.Press("FireBulletFunc"));
    g.Seconds(3.0);
    EXPECT_EQ(g.Dump()["bossHealth"], 0.0);
    EXPECT_FALSE(Enemy(g.Dump(), "boss", "Boss").is_null()) << "the shot that brought him to 0 did not kill him";
    const engine::Ref<engine::GameObject> wall(engine::GameObject::Find("pathBlockerWall"));
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->activeSelf());
    ASSERT_TRUE(g.Press("FireBulletFunc"));
    g.Seconds(3.0);
    EXPECT_TRUE(Enemy(g.Dump(), "boss", "Boss").is_null());
    ASSERT_TRUE(wall);
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_TRUE(StaticChecks::canManualControl) << "hits on the boss never cost the father his life";
}

}  // namespace
