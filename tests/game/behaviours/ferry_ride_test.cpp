// The ferry in play (tests/fixtures/hazards/ferry): an 8 m stretch of water at z 6..14 with
// a ferry that starts docked at the far bank. Everything goes through taps on the screen, as
// a player gives them; where the father is and where the ferry is are read back from the scene.
#include "support/game/HazardGame.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/behaviours/hazards/MovingPlatform.h"
#include "game/characters/SmallEnemyController.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;
using game::enemies::MovingPlatform;
using testing_support::HazardGame;

constexpr float kWaterNear = 6.0f, kWaterFar = 14.0f;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class FerryRide : public ::testing::Test {
protected:
    HazardGame g{"ferry"};
    MovingPlatform* ferry = nullptr;

    void SetUp() override {
        ASSERT_TRUE(g.started());
        const auto ferries = engine::FindObjectsOfType<MovingPlatform>();
        ASSERT_EQ(ferries.size(), 1u);
        ferry = ferries.front();
        ASSERT_TRUE(ferry->ready());
        ASSERT_EQ(ferry->dockedAt(), 1) << "it starts at the far bank";
    }
    static Vec3 Father() { return PlayerController::_instance()->transform()->position(); }
    static Vec3 Destination() { return PlayerController::_instance()->agent()->destination(); }
    // Over the water, off the deck: what must never be.
    bool OnTheWater(Vec3 p) const {
        return p.z > kWaterNear + 0.2f && p.z < kWaterFar - 0.2f && FlatDistance(p, ferry->deckPosition()) > 1.4f;
    }
    // Runs until `done`, failing if the father is ever on the water, or the guard of the near
    // bank ever leaves it (guards never ride).
    template <class F>
    bool RunDry(F done, double seconds) {
        return g.RunUntil([&] {
            EXPECT_FALSE(OnTheWater(Father())) << "at " << Father().x << ", " << Father().z;
            for (SmallEnemyController* guard : engine::FindObjectsOfType<SmallEnemyController>()) {
                EXPECT_LT(guard->transform()->position().z, kWaterNear) << "a guard on the ride";
            }
            return done();
        }, seconds);
    }
    // Rides from boarding to the far landing, checking that he goes with the deck.
    void RideAcross() {
        ASSERT_TRUE(RunDry([&] { return ferry->rider() == MovingPlatform::Rider::Riding; }, 3.0));
        const Vec3 offset = Father() - ferry->deckPosition();
        float furthest = Father().z;
        ASSERT_TRUE(RunDry([&] {
            if (ferry->rider() != MovingPlatform::Rider::Riding) return true;
            const Vec3 now = Father() - ferry->deckPosition();
            EXPECT_NEAR(now.x, offset.x, 1e-3f);
            EXPECT_NEAR(now.z, offset.z, 1e-3f) << "he goes with the deck";
            furthest = std::max(furthest, Father().z);
            return false;
        }, ferry->dockSeconds + ferry->tripSeconds() + 2.0));
        EXPECT_GT(furthest, kWaterFar - 2.0f) << "carried over to the far dock";
        EXPECT_EQ(ferry->dockedAt(), 1);
    }
};

TEST_F(FerryRide, SentAcrossWhileItIsAwayHeWaitsAtTheLandingRidesItAndWalksOn) {
    const Vec3 target(2.0f, 0.0f, 22.0f);
    ASSERT_TRUE(g.TapWorld(target));
    // He walks to the landing and waits there: the ferry is at the far bank.
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), ferry->landing(0)) < 0.3f; }, 3.0));
    EXPECT_FALSE(ferry->carrying());
    const double waited = engine::World::Current().time();
    ASSERT_TRUE(RunDry([&] { return ferry->carrying(); }, ferry->dockSeconds + ferry->tripSeconds() + 2.0));
    EXPECT_EQ(ferry->dockedAt(), 0) << "he boards only once it is in";
    EXPECT_GT(engine::World::Current().time() - waited, 1.0) << "he waited for it";
    RideAcross();
    // Set down at the far landing, he walks on to where he was sent.
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), target) < 1.0f; }, 4.0));
    EXPECT_FALSE(ferry->carrying());
    EXPECT_FALSE(PlayerController::_instance()->agent()->isOnOffMeshLink());
}

TEST_F(FerryRide, TappingOnAndOnWhileHeWaitsKeepsHimWaitingForTheFerry) {
    const Vec3 target(0.0f, 0.0f, 20.0f);
    ASSERT_TRUE(g.TapWorld(target));
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), ferry->landing(0)) < 0.3f; }, 3.0));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.TapWorld(i == 1 ? Vec3(0.0f, 0.0f, 9.0f) : target));  // the far bank, the ferry's water
        RunDry([] { return false; }, 0.5);
        EXPECT_TRUE(PlayerController::_instance()->agent()->isOnOffMeshLink()) << "tap " << i;
        EXPECT_LT(FlatDistance(Father(), ferry->landing(0)), 0.3f) << "tap " << i;
    }
    ASSERT_TRUE(RunDry([&] { return ferry->carrying(); }, ferry->dockSeconds + ferry->tripSeconds() + 2.0));
    RideAcross();
}

TEST_F(FerryRide, ATapOnTheDockedFerryTakesHimOverAndATapWhileRidingIsKeptForTheFarBank) {
    // Wait on the start for the ferry to come in, then tap it.
    ASSERT_TRUE(RunDry([&] { return ferry->dockedAt() == 0; }, ferry->dockSeconds + ferry->tripSeconds() + 1.0));
    ASSERT_TRUE(g.TapWorld(ferry->deckPosition()));
    EXPECT_LT(FlatDistance(Destination(), ferry->landing(1)), 0.6f) << "a tap on the ferry means: across";
    ASSERT_TRUE(RunDry([&] { return ferry->rider() == MovingPlatform::Rider::Riding; }, 3.0));
    ASSERT_TRUE(RunDry([&] { return ferry->dockedAt() < 0; }, ferry->dockSeconds + 1.0));
    // Mid-water: a tap on the far bank. He stays aboard; it is where he goes once he lands.
    const Vec3 later(-3.0f, 0.0f, 25.0f);
    ASSERT_TRUE(g.TapWorld(later));
    EXPECT_TRUE(ferry->carrying());
    EXPECT_LT(FlatDistance(Destination(), later), 0.1f);
    RideAcross();
    ASSERT_TRUE(RunDry([&] { return FlatDistance(Father(), later) < 1.0f; }, 4.0));
}

TEST_F(FerryRide, TheDumpShowsWhereTheFerryIsAndWhetherItCarriesHim) {
    const auto entry = [&] {
        const nlohmann::json dump = g.Dump();
        for (const nlohmann::json& e : dump["enemies"]) {
            if (e["kind"] == "ferry") return e;
        }
        return nlohmann::json();
    };
    nlohmann::json e = entry();
    ASSERT_FALSE(e.is_null());
    EXPECT_EQ(e["name"], "Ferry1");
    EXPECT_EQ(e["docked"], 1);
    EXPECT_EQ(e["headingFor"], 0);
    EXPECT_FALSE(e["carrying"].get<bool>());
    EXPECT_NEAR(e["deck"][2].get<float>(), 12.7f, 0.05f);
    EXPECT_NEAR(e["secondsToDeparture"].get<float>(), ferry->dockSeconds, 0.1f);
    ASSERT_TRUE(g.TapWorld(Vec3(0.0f, 0.0f, 20.0f)));
    ASSERT_TRUE(RunDry([&] { return ferry->rider() == MovingPlatform::Rider::Riding && ferry->dockedAt() < 0; }, 12.0));
    e = entry();
    EXPECT_TRUE(e["carrying"].get<bool>());
    EXPECT_TRUE(e["docked"].is_null()) << "under way";
    EXPECT_GT(e["secondsToArrival"].get<float>(), 0.0f);
}

TEST_F(FerryRide, ATapOnTheWaterWithTheFerryAwayNeverWalksHimOntoIt) {
    for (const Vec3 water : {Vec3(0.0f, 0.0f, 8.0f), Vec3(-2.0f, 0.0f, 10.0f), Vec3(3.0f, 0.0f, 7.0f)}) {
        SCOPED_TRACE(testing::Message() << "tap at " << water.x << ", " << water.z);
        ASSERT_TRUE(g.TapWorld(water));
        RunDry([] { return false; }, 1.0);
        EXPECT_LT(Father().z, kWaterNear) << "he stays on his bank";
    }
}

}  // namespace
