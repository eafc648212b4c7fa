// Crossing off-mesh links with AI_Offmesh: the hop, the straight moves and the teleport.
#include "game/characters/enemies_scene.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/navigation/AI_Offmesh.h"

#include <cmath>

namespace enemytest {
namespace {

class OffmeshTest : public EnemyScene {
protected:
    engine::NavMeshAgent* agent = nullptr;
    AI_Offmesh* crosser = nullptr;
    Vec3 linkStart{0.0f}, linkEnd{0.0f};

    // Two floors at the same height with a 3 m gap, joined by a link; an agent on the near
    // floor heading for the far one. The test's own floor is moved out of the way.
    void GapScene(OffMeshLinkMoveMethod method, float baseOffset = 0.0f) {
        ground->SetActive(false);
        GameObject* level = GameObject::Create("GapLevel");
        level->transform()->SetPosition(Vec3(0, 0, -300));
        for (float z : {-5.75f, 5.75f}) {
            GameObject* floor = GameObject::Create("floor", level->transform());
            floor->transform()->SetLocalPosition(Vec3(0, -0.5f, z));
            floor->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable, Vec3(0.0f), Vec3(10, 1, 8.5f));
        }
        GameObject* linkObj = GameObject::Create("link", level->transform());
        auto* link = linkObj->AddComponent<engine::OffMeshLink>();
        link->startPoint = Vec3(0, 0, -1.6f);
        link->endPoint = Vec3(0, 0, 1.6f);
        auto* s = level->AddComponent<engine::NavMeshSurface>();
        const engine::NavMeshBakeResult r = s->Bake();
        ASSERT_TRUE(r.ok()) << r.message;
        ASSERT_EQ(r.offMeshLinkCount, 1);

        GameObject* o = GameObject::Create("jumper");
        o->transform()->SetPosition(Vec3(0, baseOffset, -300 - 6));
        agent = o->AddComponent<engine::NavMeshAgent>();
        agent->speed = 3.0f;
        agent->baseOffset = baseOffset;
        crosser = o->AddComponent<AI_Offmesh>();
        crosser->method = method;
        Frames(1);
        ASSERT_FALSE(agent->autoTraverseOffMeshLink);
        ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, -300 + 6)));
    }

    // Runs until the agent stands on the link; notes the link's ends.
    void ReachLink() {
        ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10.0));
        const engine::OffMeshLinkData d = agent->currentOffMeshLinkData();
        linkStart = d.startPos;
        linkEnd = d.endPos;
    }
    Vec3 Pos() const { return agent->transform()->position(); }
};

TEST_F(OffmeshTest, ParabolaLiftsOneAndAHalfAtAQuarterAndTwoAtTheMiddle) {
    GapScene(OffMeshLinkMoveMethod::Parabola);
    ReachLink();
    // Frame by frame from the first frame in which the crossing sees the link (t = 0).
    std::vector<float> lift;
    std::vector<float> along;
    const float span = linkEnd.z - linkStart.z;
    for (int i = 0; i < 40 && agent->isOnOffMeshLink(); ++i) {
        Frames(1);
        if (!agent->isOnOffMeshLink()) break;
        lift.push_back(Pos().y - linkStart.y);
        along.push_back((Pos().z - linkStart.z) / span);
    }
    // t steps by (1/60) / 0.5 = 1/30 a frame, so the crossing takes 30 frames.
    ASSERT_GE(lift.size(), 30u);
    EXPECT_NEAR(lift[0], 0.0f, 0.01f);
    // t = 0.25 falls between frames 7 and 8.
    EXPECT_NEAR(0.5f * (lift[7] + lift[8]), 1.5f, 0.02f);
    EXPECT_NEAR(lift[15], 2.0f, 0.01f);
    EXPECT_NEAR(along[15], 0.5f, 0.02f);
    for (size_t k = 0; k < lift.size(); ++k) {
        const float t = float(k) / 30.0f;
        EXPECT_NEAR(lift[k], 8.0f * (t - t * t), 0.01f) << "frame " << k;
    }
    // Completed: on the far floor, going on along its path.
    ASSERT_TRUE(RunUntil([&] { return !agent->isOnOffMeshLink(); }, 1.0));
    EXPECT_GT(Pos().z, linkEnd.z - 0.01f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
}

TEST_F(OffmeshTest, CrossingEndsAtTheLinkEndRaisedByTheBaseOffset) {
    GapScene(OffMeshLinkMoveMethod::NormalSpeed, 0.3f);
    ReachLink();
    int frames = 0;
    float top = -1.0f;
    while (agent->isOnOffMeshLink() && frames < 200) {
        Frames(1);
        ++frames;
        top = std::max(top, Pos().y);
    }
    // 3.2 m at 3 m/s is a little over a second; no lift on the way.
    EXPECT_NEAR(float(frames) / 60.0f, (linkEnd.z - linkStart.z) / 3.0f, 0.1f);
    EXPECT_NEAR(top, 0.3f, 0.02f);
}

TEST_F(OffmeshTest, TeleportCompletesTheLinkInTheFrameItIsFound) {
    GapScene(OffMeshLinkMoveMethod::Teleport);
    ReachLink();
    const Vec3 before = Pos();
    Frames(1);
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_GT(Pos().z, linkEnd.z - 0.2f) << "from " << before.z;
}

// Moving at the agent's speed, a speed of 0 never got anywhere: the guard stood on the link
// for ever. The crossing now ends at once and the link is completed.
TEST_F(OffmeshTest, ANormalSpeedCrossingWithNoSpeedCompletesTheLink) {
    GapScene(OffMeshLinkMoveMethod::NormalSpeed);
    ReachLink();
    agent->speed = 0.0f;
    Frames(3);
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_GT(Pos().z, linkEnd.z - 0.2f);
}

TEST_F(OffmeshTest, CurveLiftsByItsKeysAndAnEmptyCurveNotAtAll) {
    GapScene(OffMeshLinkMoveMethod::Curve);
    crosser->curve.keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    ReachLink();
    std::vector<float> lift;
    while (agent->isOnOffMeshLink() && lift.size() < 40) {
        Frames(1);
        if (agent->isOnOffMeshLink()) lift.push_back(Pos().y - linkStart.y);
    }
    ASSERT_GE(lift.size(), 30u);
    EXPECT_NEAR(lift[15], 1.0f, 0.01f);
    EXPECT_NEAR(lift[6], 0.4f, 0.01f);

    HeightCurve none;
    EXPECT_EQ(none.Evaluate(0.5f), 0.0f);
    HeightCurve flat{{{0.2f, 3.0f}}};
    EXPECT_EQ(flat.Evaluate(0.0f), 3.0f);
    EXPECT_EQ(flat.Evaluate(0.9f), 3.0f);
}

}  // namespace
}  // namespace enemytest
