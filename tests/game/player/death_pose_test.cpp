// The father's death as it looks: whatever killed him, his figure ends up lying on the floor,
// every body part above the ground and his head no higher than a lying man's, and his body
// stays where he fell (the camera follows the father's root, which stops there). The figure
// stays down after the death sequence clears the die flag.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/HumanAnimController.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/StackController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::Vec3;
using testing_support::PlayFixture;
using testing_support::PlayOptions;

namespace {

struct Extent {
    float lowestCentre = 1e9f;  // the lowest centre of any body part
    float lowest = 1e9f;        // the lowest point of any body part
    float highest = -1e9f;      // the highest point of any body part
};

Extent FigureExtent(const engine::GameObject& model) {
    Extent e;
    for (engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = r->worldBounds();
        e.lowestCentre = std::min(e.lowestCentre, b.center.y);
        e.lowest = std::min(e.lowest, b.min().y);
        e.highest = std::max(e.highest, b.max().y);
    }
    return e;
}

struct DeathCase {
    const char* name;
    int balls;         // on the stack when he dies
    bool walking;      // on his way somewhere when he dies
    bool byLastBall;   // the stack's last ball knocked off (else the death sequence is called)
};

class DeathPose : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathPose, TheFatherLiesOnTheFloorWhereHeFell) {
    const DeathCase& c = GetParam();
    PlayOptions o;
    o.startBalls = c.balls;
    PlayFixture p(o);
    p.Frames(30);  // settled on his stack
    if (c.walking) {
        p.TapAt(Vec3(0.0f, 0.0f, 12.0f));
        p.Seconds(0.5);
    }
    if (c.byLastBall) {
        for (int i = 0; i < c.balls; ++i) p.stack().DeStackOneObjFunc();
    } else {
        p.player().StartCoroutine(p.player().DelayFunc("gameovercall"));
    }
    p.Seconds(0.1);
    const Vec3 fellAt = p.FatherPosition();
    p.Seconds(3.0);

    const Extent e = FigureExtent(*p.model().gameObject());
    // The floor's top is at height 0; the figure's parts are a few centimetres thick.
    EXPECT_GE(e.lowestCentre, 0.0f) << "a body part is buried in the floor";
    EXPECT_GE(e.lowest, -0.08f) << "the figure reaches into the floor";
    // Standing he is over 2 m tall; lying, his big head is the highest part.
    EXPECT_LE(e.highest, 1.3f) << "he is not lying down";
    // His root (the camera's target) stopped where he fell, and the body is with it.
    EXPECT_LT(engine::Distance(p.FatherPosition(), fellAt), 0.3f);
    const Vec3 body = p.model().transform()->position();
    EXPECT_LT(std::hypot(body.x - fellAt.x, body.z - fellAt.z), 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathPose,
                         ::testing::Values(DeathCase{"LastBallKnockedOff", 1, false, true},
                                           DeathCase{"LastBallKnockedOffWhileWalking", 1, true, true},
                                           DeathCase{"ShotOnAStackOfThree", 3, false, false},
                                           DeathCase{"ShotWhileWalkingOnOne", 1, true, false}),
                         [](const ::testing::TestParamInfo<DeathCase>& i) { return std::string(i.param.name); });

}  // namespace

// However many times the death is asked for (an empty stack asks every frame until the
// attempt ends; a hazard ends the attempt on top of it), the father is hit once.
TEST(DeathSound, OneDeathSoundsOneHit) {
    for (const bool hazardToo : {false, true}) {
        SCOPED_TRACE(hazardToo ? "empty stack, then a hazard" : "empty stack");
        PlayOptions o;
        o.startBalls = 1;
        PlayFixture p(o);
        p.Frames(30);
        p.f.TakeSounds();
        p.stack().DeStackOneObjFunc();
        p.Seconds(0.5);
        if (hazardToo) p.gm().GameoverCallFunc();
        p.Seconds(3.0);
        const std::vector<std::string> sounds = p.f.TakeSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "humanHit"), 1);
        EXPECT_TRUE(p.gm().levelPassFailMenuParent->activeSelf());
    }
}
