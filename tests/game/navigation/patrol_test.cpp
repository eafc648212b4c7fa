// Waypoint patrols (AI_Brain over PathBuilder_KW) and the waypoint editing aid.
#include "game/characters/enemies_scene.h"

#include "engine/navigation/NavMeshAgent.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/DrawKestrowGUI.h"
#include "game/navigation/PathBuilder_KW.h"

namespace enemytest {
namespace {

// Walks an agent round a list of waypoints and records the order in which it reaches them, then
// tests the tool that adds and clears those waypoints. A walking test bakes the floor first, then
// makes the path and the walker, and then lets frames run. The brain is given the object that
// holds the path, not the path component itself.
class PatrolTest : public EnemyScene {
protected:
    // The order of the list is the order of the patrol. The points are added directly, because
    // BuildPath would make them at the world origin; an empty list gives a path without points.
    PathBuilder_KW* Waypoints(std::vector<Vec3> points) {
        GameObject* w = GameObject::Create("Waypoints");
        auto* path = w->AddComponent<PathBuilder_KW>();
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* p = GameObject::Create("p" + std::to_string(i), w->transform());
            p->transform()->SetPosition(points[i]);
            path->pathPoints.emplace_back(p);
        }
        return path;
    }
    // Passing no path leaves the brain without a waypoint manager, and destPoint is the index of
    // the waypoint to head for first.
    AI_Brain* Walker(Vec3 at, PathBuilder_KW* path, int destPoint = 0) {
        GameObject* o = GameObject::Create("walker");
        o->transform()->SetPosition(at);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        agent->speed = 3.0f;
        auto* brain = o->AddComponent<AI_Brain>();
        brain->waypointManager = path ? path->gameObject() : nullptr;
        brain->destPoint = destPoint;
        return brain;
    }
    // The order in which the walker passes within `near` of the points, each pass counted once.
    std::vector<int> Visits(AI_Brain* brain, const std::vector<Vec3>& points, int want, float* slowest = nullptr,
                            float near = 0.6f) {
        std::vector<int> order;
        int inside = -1;
        float minSpeed = 1e9f;
        auto* agent = brain->agent.get();
        // Gives up after 2400 frames, so a walker that gets stuck returns a short list and fails
        // the comparison instead of hanging the test.
        for (int frame = 0; frame < 60 * 40 && int(order.size()) < want; ++frame) {
            Frames(1);
            const Vec3 p = brain->transform()->position();
            int now = -1;
            for (size_t i = 0; i < points.size(); ++i) {
                // Measures on the ground plane only, so the height of the agent or of a point
                // makes no difference.
                if (std::hypot(p.x - points[i].x, p.z - points[i].z) < near) now = int(i);
            }
            // Counts a point on entering its circle, not for each frame spent inside. Leaving sets
            // the index back to -1, so a later return counts again.
            if (now >= 0 && now != inside) order.push_back(now);
            inside = now;
            // Measured from the first visit on, because the walker starts from rest and would
            // otherwise always score near 0.
            if (!order.empty() && agent) minSpeed = std::min(minSpeed, glm::length(agent->velocity()));
        }
        if (slowest) *slowest = minSpeed;
        return order;
    }
};

TEST_F(PatrolTest, LoopsRoundThreeWaypointsWithoutStopping) {
    Bake();
    const std::vector<Vec3> pts = {At(-5, 0), At(5, 0), At(0, 8)};
    AI_Brain* brain = Walker(At(-5, -3), Waypoints(pts));
    float slowest = 0.0f;
    const std::vector<int> order = Visits(brain, pts, 5, &slowest);
    // Five visits to three points take the walk past the end of the list, from 2 back to 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_FALSE(brain->agent->autoBraking);
    EXPECT_GT(slowest, 0.5f) << "the next waypoint is given before the agent arrives";
}

TEST_F(PatrolTest, StartsFromTheGivenWaypoint) {
    Bake();
    const std::vector<Vec3> pts = {At(-5, 0), At(5, 0), At(0, 8)};
    AI_Brain* brain = Walker(At(0, -3), Waypoints(pts), 2);
    EXPECT_EQ(Visits(brain, pts, 3), (std::vector<int>{2, 0, 1}));
}

TEST_F(PatrolTest, NoWaypointsLeaveTheAgentWhereItIs) {
    Bake();
    AI_Brain* empty = Walker(At(2, 2), Waypoints({}));
    AI_Brain* none = Walker(At(-2, 2), nullptr);
    const uint64_t mark = engine::Debug::LastLineNumber();
    Seconds(2.0);
    EXPECT_NEAR(glm::length(empty->transform()->position() - At(2, 2)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(none->transform()->position() - At(-2, 2)), 0.0f, 0.05f);
    EXPECT_EQ(empty->destPoint, 0);
    // Without a waypoint manager the level is told once what to set.
    int told = 0;
    // Counts the lines logged since the mark; over two seconds of frames, a warning repeated each
    // frame would give far more than 1.
    for (const std::string& l : engine::Debug::LinesSince(mark)) told += l.find("waypointManager") != std::string::npos;
    EXPECT_EQ(told, 1);
}

TEST_F(PatrolTest, BuildPathAddsMarkedPointsAndClearPathRemovesThemAtOnce) {
    GameObject* holder = GameObject::Create("holder");
    // Kept away from the origin, so that points made at the world origin can be told from points
    // made at their parent.
    holder->transform()->SetPosition(Vec3(4, 0, 4));
    auto* path = holder->AddComponent<PathBuilder_KW>();
    EXPECT_EQ(path->gizmoColor.a, 1.0f);
    EXPECT_EQ(path->gizmoColor.r, 0.0f);

    // Clearing an empty list does nothing.
    const size_t objects = f.world().objectCount();
    path->ClearPath();
    EXPECT_TRUE(path->pathPoints.empty());
    EXPECT_EQ(f.world().objectCount(), objects);

    path->BuildPath();
    path->BuildPath();
    ASSERT_EQ(path->CreatedPaths().size(), 2u);
    for (const auto& p : path->CreatedPaths()) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->name, "pathPointUserCreated");
        EXPECT_EQ(p->transform()->parent(), holder->transform());
        EXPECT_TRUE(p->GetComponent<DrawKestrowGUI>());
        EXPECT_NEAR(glm::length(p->transform()->position()), 0.0f, 1e-5f) << "made at the world origin";
    }
    path->pathPoints[1]->transform()->SetPosition(Vec3(0, 0, 3));
    const auto lines = path->GizmoLines();
    ASSERT_EQ(lines.size(), 1u) << "no line closes the loop";

    // A Ref turns false once its object is destroyed, so this copy can still show that after the
    // list itself is empty.
    const engine::Ref<GameObject> first = path->pathPoints[0];
    path->ClearPath();
    EXPECT_TRUE(path->pathPoints.empty());
    EXPECT_FALSE(first) << "destroyed at once";
    EXPECT_EQ(f.world().objectCount(), objects);
}

}  // namespace
}  // namespace enemytest
