// The turning bridge in play (tests/fixtures/hazards/bridge): 8 m of water at z 6..14, a
// 9 m bridge over it that turns a quarter at a time and rests lined up for 3 s, starting
// turned away. Everything goes through taps on the screen.
#include "support/game/HazardGame.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/behaviours/hazards/TurningBridge.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;
using game::enemies::TurningBridge;
using testing_support::HazardGame;

constexpr float kWaterNear = 6.0f, kWaterFar = 14.0f;
const Vec3 kPivot(0.0f, 0.0f, 10.0f);

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BridgeCrossing : public ::testing::Test {
protected:
    HazardGame g{"bridge"};
    TurningBridge* bridge = nullptr;

    void SetUp() override {
        ASSERT_TRUE(g.started());
        const auto bridges = engine::FindObjectsOfType<TurningBridge>();
        ASSERT_EQ(bridges.size(), 1u);
        bridge = bridges.front();
        ASSERT_FALSE(bridge->aligned()) << "it starts turned away";
    }
    static Vec3 Father() { return PlayerController::_instance()->transform()->position(); }
    // On the span: within its half width of the line through the pivot at its angle.
    bool OnSpan(Vec3 p) const {
        const float r = bridge->angle() * engine::Mathf::Deg2Rad;
        const Vec3 d = p - kPivot;
        const float across = std::fabs(d.x * std::cos(r) - d.z * std::sin(r));
        return across <= 1.3f && FlatDistance(p, kPivot) <= 4.6f;
    }
    template <class F>
    bool RunDry(F done, double seconds) {
        return g.RunUntil([&] {
            const Vec3 p = Father();
            const bool overWater = p.z > kWaterNear + 0.2f && p.z < kWaterFar - 0.2f;
            EXPECT_FALSE(overWater && !OnSpan(p)) << "on the water at " << p.x << ", " << p.z;
            EXPECT_FALSE(overWater && !bridge->carrying()) << "over the gap on his own at " << p.z;
            return done();
        }, seconds);
    }
};

TEST_F(BridgeCrossing, TurnedAwayHeWaitsAtTheLandingAndCrossesWhenItLinesUp) {
    const Vec3 target(1.0f, 0.0f, 22.0f);
    ASSERT_TRUE(g.TapWorld(target));
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), bridge->landing(0)) < 0.3f; }, 3.0));
    ASSERT_FALSE(bridge->aligned());
    // Not a step onto it until it lines up.
    ASSERT_TRUE(RunDry([&] {
        if (!bridge->aligned()) {
            EXPECT_LT(FlatDistance(Father(), bridge->landing(0)), 0.3f);
        }
        return bridge->carrying();
    }, 10.0));
    EXPECT_TRUE(bridge->aligned());
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), target) < 1.0f; }, 5.0));
    EXPECT_FALSE(bridge->carrying());
    EXPECT_FALSE(PlayerController::_instance()->agent()->isOnOffMeshLink());
}

TEST_F(BridgeCrossing, TheDumpShowsHowFarRoundItIsAndWhenItLinesUp) {
    nlohmann::json e;
    const nlohmann::json dump = g.Dump();
    for (const nlohmann::json& x : dump["enemies"]) {
        if (x["kind"] == "bridge") e = x;
    }
    ASSERT_FALSE(e.is_null());
    EXPECT_EQ(e["name"], "Bridge1");
    EXPECT_NEAR(e["angle"].get<float>(), 90.0f, 0.01f);
    EXPECT_FALSE(e["aligned"].get<bool>());
    // A rest of 1.5 s, then a turn of 1.5 s brings it lined up (half way round).
    EXPECT_NEAR(e["secondsUntilAligned"].get<float>(), 3.0f, 0.1f);
    EXPECT_FALSE(e["carrying"].get<bool>());
}

TEST_F(BridgeCrossing, CaughtOnItByATurnHeGoesRoundWithItAndWalksOnWhenItLinesUpAgain) {
    // Wait at the landing (off the ride) for it to line up, and start over just before it turns.
    ASSERT_TRUE(g.TapWorld(bridge->landing(0)));
    ASSERT_TRUE(RunDry([&] { return bridge->aligned() && bridge->secondsAligned() < 0.9f; }, 12.0));
    const Vec3 target(-2.0f, 0.0f, 24.0f);
    ASSERT_TRUE(g.TapWorld(target));
    ASSERT_TRUE(RunDry([&] { return bridge->carrying() && !bridge->aligned(); }, 2.0));
    const float radius = FlatDistance(Father(), kPivot);
    ASSERT_LT(radius, 4.5f) << "on the span when it turns";
    const float startAngle = bridge->angle();
    float turned = 0.0f;
    ASSERT_TRUE(RunDry([&] {
        if (bridge->aligned()) return true;
        EXPECT_NEAR(FlatDistance(Father(), kPivot), radius, 0.02f) << "standing, carried round";
        EXPECT_TRUE(OnSpan(Father()));
        turned = std::max(turned, std::fabs(bridge->angle() - startAngle));
        return false;
    }, 12.0));
    EXPECT_GT(turned, 80.0f) << "it took him a good way round";
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), target) < 1.0f; }, 5.0)) << "on to where he was sent";
}

}  // namespace
