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
#include "game/player/pathCustomTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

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
    EXPECT_NEAR(g.Dump()["bossBar"]["fill"].get<double>(), 249.0 / 250.0, 1e-5);
    EXPECT_TRUE(g.Dump()["bossBar"]["shown"]);
    EXPECT_NEAR(g.Dump()["lifeBar"].get<double>(), 1.0, 1e-5) << "the father's own bar is his alone";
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
    EXPECT_NEAR(g.Dump()["bossBar"]["fill"].get<double>(), health / 250.0, 1e-5);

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

// ------------------------------------------------------------------------------ crowds

namespace {

TEST(HazardCrowd, APacingCharacterWithDefaultSettingsStaysBetweenItsMarkers) {
    HazardGame g("crowd");
    ASSERT_TRUE(g.started());
    // Walker's marker tags match its sides facing the father; Walker2's were laid out for a
    // character facing down the level (its "left" marker on the other side).
    for (const auto& [name, z] : {std::pair<std::string, float>{"Walker", 14.0f}, {"Walker2", 24.0f}}) {
        SCOPED_TRACE(name);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 12 * 10; ++i) {  // 12 s, ten looks a second
            g.Seconds(0.1);
            const json walker = Enemy(g.Dump(), "crowd", name);
            ASSERT_FALSE(walker.is_null());
            const Vec3 p = Flat(walker["position"]);
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
            ASSERT_NEAR(p.z, z, 0.3f) << "it paces across, never along, the level";
            ASSERT_LT(std::fabs(p.x), 4.0f) << "it walked past a marker at " << i * 0.1 << " s";
        }
        EXPECT_GT(hi, 2.5f) << "it reached one marker";
        EXPECT_LT(lo, -2.5f) << "and came back to the other";
    }
    EXPECT_FALSE(Enemy(g.Dump(), "crowd", "Dancer").is_null());
}

}  // namespace

// ------------------------------------------------------------------------------ paths

namespace {

// Each mover glides toward its path's corners one after another, a second each: at the end
// of each second the corner it was heading for is the one it is nearest.
TEST(HazardPaths, AMoverFollowsEachOfTheSixShapes) {
    HazardGame g("paths");
    ASSERT_TRUE(g.started());
    for (const char* shape : {"circlePath", "trianglePath", "squarePath", "verticalPath", "horizontalPath", "zigzag"}) {
        SCOPED_TRACE(shape);
        engine::GameObject* o = engine::GameObject::Find(std::string(shape) + "Mover");
        ASSERT_NE(o, nullptr);
        auto* mover = o->GetComponent<pathCustomTween>();
        ASSERT_NE(mover, nullptr);
        EXPECT_TRUE(mover->usePathTween) << "the path was found";
        ASSERT_GE(mover->customPaths.size(), 2u);
    }
    // Twelve seconds: watch each mover's target move on and where it stood just before.
    struct Watch {
        pathCustomTween* mover;
        int last;
        std::vector<int> reached;
        Vec3 lastPos;
    };
    std::vector<Watch> watches;
    for (const char* shape : {"circlePath", "trianglePath", "squarePath", "verticalPath", "horizontalPath", "zigzag"}) {
        auto* m = engine::GameObject::Find(std::string(shape) + "Mover")->GetComponent<pathCustomTween>();
        watches.push_back({m, m->currentPoint, {}, m->transform()->position()});
    }
    for (int frame = 0; frame < int(12 * g.fps()); ++frame) {
        for (Watch& w : watches) w.lastPos = w.mover->transform()->position();
        g.Frames(1);
        for (Watch& w : watches) {
            if (w.mover->currentPoint == w.last) continue;
            // The corner it was heading for until now is the nearest to where it stood.
            const std::vector<Vec3>& corners = w.mover->customPaths;
            size_t nearest = 0;
            for (size_t i = 1; i < corners.size(); ++i) {
                if (glm::length(corners[i] - w.lastPos) < glm::length(corners[nearest] - w.lastPos)) nearest = i;
            }
            EXPECT_EQ(int(nearest), w.last) << w.mover->currentPathName << " after " << frame << " frames";
            w.reached.push_back(w.last);
            EXPECT_EQ(w.mover->currentPoint, (w.last + 1) % int(corners.size())) << "corners in order";
            w.last = w.mover->currentPoint;
        }
    }
    for (const Watch& w : watches) {
        SCOPED_TRACE(w.mover->currentPathName);
        EXPECT_GE(w.reached.size(), 10u) << "a corner a second";
        for (int i = 0; i < int(w.mover->customPaths.size()); ++i) {
            EXPECT_NE(std::find(w.reached.begin(), w.reached.end(), i), w.reached.end()) << "corner " << i;
        }
    }
}

}  // namespace

// ------------------------------------------------------------------------------ shooters

namespace {

int Count(const json& analytics, const std::string& status) {
    int n = 0;
    for (const json& e : analytics) n += e["status"] == status ? 1 : 0;
    return n;
}

TEST(HazardShooter, AShootersBulletEndsTheAttemptWithOneFailEvent) {
    HazardGame g("shooter");
    ASSERT_TRUE(g.started());
    g.Dump();  // from here on the dump lists only what happens next
    json seen = json::array();
    // Woken by the detector, he fires a slow shot every 5 s; standing still, the father is hit.
    ASSERT_TRUE(g.RunUntil([&] {
        const json d = g.Dump();
        for (const json& e : d["analytics"]) seen.push_back(e);
        return std::find(d["active"].begin(), d["active"].end(), "levelPassFailMenuParent") != d["active"].end();
    }, 25.0));
    g.Seconds(3.0);
    const json last = g.Dump();
    for (const json& e : last["analytics"]) seen.push_back(e);
    EXPECT_EQ(Count(seen, "fail"), 1) << seen.dump();
    EXPECT_EQ(Count(seen, "complete"), 0);
    const json gunman = Enemy(g.Dump(), "shooter", "Gunman");
    ASSERT_FALSE(gunman.is_null());
    EXPECT_TRUE(gunman["active"]);
}

TEST(HazardShooter, TheGrenadeKillsTheShooterBesideItAndTheFathersShotsTheOtherOne) {
    HazardGame g("shooter");
    ASSERT_TRUE(g.started());
    // A tap on the grenade's near side: the father walks into it and Gunman2 goes with the blast.
    ASSERT_TRUE(g.TapWorld(Vec3(-3.5f, 0.0f, 3.5f)));
    ASSERT_TRUE(g.RunUntil([&] { return Enemy(g.Dump(), "shooter", "Gunman2").is_null(); }, 4.0));
    EXPECT_FALSE(Enemy(g.Dump(), "shooter", "Gunman").is_null()) << "7 m away: out of the blast";
    const int items = g.Dump()["GameplayManager"]["collectedItemAsCoin"];
    EXPECT_GE(items, 10);

    // Back to the middle (a step ahead: a point behind him lies under the FIRE button from the
    // follow camera), then a burst of fire straight at Gunman.
    ASSERT_TRUE(g.TapWorld(Vec3(0.0f, 0.0f, 4.0f)));
    g.Seconds(1.5);
    ASSERT_TRUE(g.Hold("FireBulletFunc", 0.5));
    g.Seconds(1.5);
    EXPECT_TRUE(Enemy(g.Dump(), "shooter", "Gunman").is_null());
    EXPECT_GE(g.Dump()["GameplayManager"]["collectedItemAsCoin"].get<int>(), items + 10);
    EXPECT_TRUE(StaticChecks::canManualControl) << "the father lived";
}

}  // namespace

// ------------------------------------------------------------------------------ off-mesh hops

namespace {

// Four guards patrol over a 2 m gap, each by its own link and crossing method.
TEST(HazardHops, AGuardHopsTheGapByEachOfTheFourCrossingMethods) {
    HazardGame g("offmesh");
    ASSERT_TRUE(g.started());
    struct Seen {
        float lowZ = 1e9f, highZ = -1e9f, top = 0.0f, biggestStep = 0.0f;
        bool over = false;  // seen above the gap itself
        Vec3 last{0.0f};
        bool first = true;
    };
    std::map<std::string, Seen> seen;
    for (int frame = 0; frame < int(14 * g.fps()); ++frame) {
        g.Frames(1);
        const json d = g.Dump();
        for (const json& e : d["enemies"]) {
            if (e["kind"] != "guard") continue;
            Seen& s = seen[e["name"]];
            const Vec3 p(e["position"][0].get<float>(), e["position"][1].get<float>(), e["position"][2].get<float>());
            s.lowZ = std::min(s.lowZ, p.z);
            s.highZ = std::max(s.highZ, p.z);
            if (p.z > 12.2f && p.z < 13.8f) {
                s.over = true;
                s.top = std::max(s.top, p.y);
            }
            if (!s.first) s.biggestStep = std::max(s.biggestStep, glm::length(p - s.last));
            s.last = p;
            s.first = false;
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [name, s] : seen) {
        SCOPED_TRACE(name);
        EXPECT_LT(s.lowZ, 10.5f) << "it patrolled the near side";
        EXPECT_GT(s.highZ, 15.5f) << "and crossed to the far side";
    }
    EXPECT_GT(seen["GuardTeleport"].biggestStep, 2.0f) << "set across in one frame";
    EXPECT_FALSE(seen["GuardTeleport"].over && seen["GuardTeleport"].top > 0.1f);
    EXPECT_TRUE(seen["GuardNormalSpeed"].over);
    EXPECT_LT(seen["GuardNormalSpeed"].top, 0.2f) << "a straight walk across";
    EXPECT_LT(seen["GuardNormalSpeed"].biggestStep, 0.5f);
    EXPECT_GT(seen["GuardParabola"].top, 1.5f) << "a hop two metres high";
    EXPECT_NEAR(seen["GuardCurve"].top, 1.0f, 0.25f) << "lifted by its curve";
}

}  // namespace
