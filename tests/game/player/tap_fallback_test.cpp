// Taps that miss the track: one just beyond the edge sends the father to the nearest point he
// can reach and shows the marker there; one far from anything walkable shows a small "x" at the
// pointer and leaves him where he is.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/HumanAnimController.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

int Misses(GameplayManager& gm) {
    int n = 0;
    for (engine::Transform* c : gm.canvasRef->transform()->children()) n += c->gameObject()->name == "TapMiss" ? 1 : 0;
    return n;
}

TEST(TapFallback, ATapJustBeyondTheEdgeWalksToTheNearestReachablePoint) {
    PlayFixture p;  // ground 40 m wide: its edges at x = -20 and 20
    p.TapAt(Vec3(24.0f, 0.0f, 6.0f));
    p.Frames(2);
    EXPECT_TRUE(HumanAnimController::walk);
    const Vec3 to = p.player().agent()->destination();
    EXPECT_GT(to.x, 18.0f);
    EXPECT_LE(to.x, 20.0f);
    EXPECT_NEAR(to.z, 6.0f, 0.5f);
    GameObject* marker = p.player().clickMarkerPrefab.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR(marker->transform()->position().x, to.x, 1e-3f);
    EXPECT_EQ(Misses(p.gm()), 0);
    p.Seconds(3.0);
    EXPECT_GT(p.FatherPosition().x, 15.0f);
}

TEST(TapFallback, ATapOnNothingShowsAnXAtThePointerAndMovesNobody) {
    PlayFixture p;
    const Vec3 before = p.FatherPosition();
    p.TapAt(Vec3(45.0f, 0.0f, 0.0f));  // 25 m beyond the edge
    p.Frames(2);
    EXPECT_FALSE(HumanAnimController::walk);
    EXPECT_EQ(Misses(p.gm()), 1);
    p.Seconds(1.0);
    EXPECT_LT(engine::Distance(p.FatherPosition(), before), 0.05f);
    EXPECT_EQ(Misses(p.gm()), 0) << "the x fades away";
}

TEST(TapFallback, ATapOnTheTrackStillGoesExactlyThere) {
    PlayFixture p;
    p.TapAt(Vec3(3.0f, 0.0f, 7.0f));
    p.Frames(2);
    const Vec3 to = p.player().agent()->destination();
    EXPECT_NEAR(to.x, 3.0f, 0.05f);
    EXPECT_NEAR(to.z, 7.0f, 0.05f);
    EXPECT_EQ(Misses(p.gm()), 0);
}

}  // namespace
