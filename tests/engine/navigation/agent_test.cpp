// Agents: reaching destinations, what they report on the way, how they move, and how they
// leave.
#include "NavTestWorld.h"
#include "StripLevel.h"

#include "engine/core/Log.h"

#include <cmath>
#include <vector>

namespace navtest {
namespace {

// Drives navigation agents through a simulated world frame by frame and checks what they report
// and where they end up. A typical test builds geometry, bakes it, creates an agent and runs one
// frame, then sets a destination and advances until the agent rests. The bake has to come before
// the request, because without a mesh SetDestination is refused. Loops over cases share one world,
// so they destroy their agents and run a frame before the next case. Headings are measured in
// degrees, with 0 along +z and 90 along +x.
float Yaw(const NavMeshAgent* a) {
    Vec3 f = a->transform()->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Gives the smaller turn between two headings, from 0 to 180, so that crossing the seam at 180
// does not look like a huge turn: 170 and -170 differ by 340, which becomes 20. The fmod removes
// whole turns first.
float AngleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Each case bounds the resting place from both sides. With a stopping distance of 1 the agent must
// end no more than 1.001 m from its destination, and no less than 0.95 m along the ground.
TEST_F(NavTest, ArrivesAndRestsWithinStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        float baseOffset;
    };
    const Case cases[] = {{0.0f, true, 0.0f}, {1.0f, true, 0.0f}, {0.5f, false, 0.0f},
                          {0.0f, false, 0.0f}, {0.0f, true, 0.75f}, {2.0f, true, 0.3f}};
    FloorWithWall();
    BakeOk();
    for (const Case& c : cases) {
        SCOPED_TRACE("stoppingDistance " + std::to_string(c.stoppingDistance) + " autoBraking " +
                     std::to_string(c.autoBraking) + " baseOffset " + std::to_string(c.baseOffset));
        NavMeshAgent* a = Agent(Vec3(0, 0, -5));
        a->stoppingDistance = c.stoppingDistance;
        a->autoBraking = c.autoBraking;
        a->baseOffset = c.baseOffset;
        world.Advance(1);
        EXPECT_NEAR(Pos(a).y, c.baseOffset, 1e-4f) << "placed on the mesh at its base offset";
        // A tap on the ground gives a point a little above it.
        ASSERT_TRUE(a->SetDestination(Vec3(0, 0.05f, 5)));
        EXPECT_NEAR(a->destination().y, 0.0f, 1e-3f) << "the destination is the nearest mesh point";
        ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
        const Vec3 p = Pos(a);
        // The destination lies on the mesh while the transform rides baseOffset above it, so the
        // offset is taken off before measuring in 3D. With an offset of 0.75 and no stopping
        // distance the raw distance would be 0.75 even on a perfect arrival.
        EXPECT_LE(Distance(p - Vec3(0, c.baseOffset, 0), a->destination()), c.stoppingDistance + 1e-3f);
        EXPECT_GE(Flat(p, a->destination()), c.stoppingDistance - 0.05f) << "no further than it needs";
        EXPECT_NEAR(p.y, c.baseOffset, 1e-4f) << "the transform is on the ground plus the base offset";
        EXPECT_LE(a->remainingDistance(), c.stoppingDistance + 1e-3f);
        // An agent that stops short keeps its path, because part of it is still unwalked. Only a
        // stopping distance of zero lets the path be used up.
        EXPECT_EQ(a->hasPath(), c.stoppingDistance > 0.0f) << "a path walked to its end is finished";
        // At rest it stays put: no creeping, no turning.
        const Quat r = a->transform()->rotation();
        // Position and rotation are compared exactly over a further 60 frames, so even a tiny
        // drift or turn at rest fails.
        world.Advance(60);
        EXPECT_EQ(Pos(a), p);
        EXPECT_EQ(a->transform()->rotation(), r);
        Destroy(a->gameObject());
        world.Advance(1);
    }
}

// SetDestination only files the request; the path itself is found in the next frame. The test
// reads the agent's state before the request, between request and update, and after it.
TEST_F(NavTest, PathIsPendingUntilTheAgentsNextUpdate) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    world.Advance(1);
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 5)));
    EXPECT_TRUE(a->pathPending());
    // Infinity keeps a waiting agent from looking as if it had arrived. An agent that was never
    // sent anywhere reports 0 instead, as checked just above.
    EXPECT_EQ(a->remainingDistance(), Mathf::Infinity);
    EXPECT_TRUE(a->corners().empty());
    world.Advance(1);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Complete);
    // The straight line is 10 m. Going round an end of the wall at about x 5.5 gives two legs of
    // roughly 7.4 m, so close to 15 m in all.
    EXPECT_GT(a->remainingDistance(), 14.0f);
    EXPECT_LT(a->remainingDistance(), 16.0f);
}

TEST_F(NavTest, RemainingDistanceFallsAndCornersGoAroundTheWall) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 5));
    world.Advance(1);
    NavMeshPath reference;
    // A separate query from the agent's present position gives the length to compare with, so the
    // agent's own figure is not checked against itself.
    ASSERT_TRUE(NavMesh::CalculatePath(Pos(a), Vec3(0, 0, 5), reference));
    EXPECT_NEAR(a->remainingDistance(), reference.length(), 0.1f);

    const std::vector<Vec3> c = a->corners();
    ASSERT_GE(c.size(), 3u);
    EXPECT_LE(Flat(c.front(), Pos(a)), 1e-3f) << "the first corner is where the agent stands";
    EXPECT_LE(Flat(c.back(), a->destination()), 1e-3f);
    bool aroundAnEnd = false;
    // Start and goal both have x 0, so a corner more than 5 m to either side can only come from a
    // detour round the wall.
    for (const Vec3& p : c) aroundAnEnd = aroundAnEnd || std::fabs(p.x) > 5.0f;
    EXPECT_TRUE(aroundAnEnd);

    float last = a->remainingDistance();
    int frames = 0;
    // The frame limit keeps a stuck agent from hanging the test. Running out of frames leaves
    // hasPath true, which fails the check after the loop.
    while (a->hasPath() && frames++ < 600) {
        world.Advance(1);
        const float now = a->remainingDistance();
        EXPECT_LE(now, last + 1e-3f) << "frame " << frames;
        // The corner list is trimmed as the agent walks, so its front stays at the agent's feet.
        // It can be empty once the path is finished; the agent's own position then stands in and
        // the distance is 0.
        EXPECT_LE(Flat(a->corners().empty() ? Pos(a) : a->corners().front(), Pos(a)), 1e-3f);
        last = now;
    }
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

// An off-mesh target is accepted and moved to the closest point on the mesh. The expected point
// comes from SamplePosition rather than from fixed numbers, so the cases do not depend on the
// exact edges of the bake.
TEST_F(NavTest, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    FloorWithWall();
    BakeOk();
    struct Case {
        const char* name;
        Vec3 target;
    };
    for (const Case& c : {Case{"inside the wall", Vec3(2, 1, 0.1f)}, Case{"beyond the floor's edge", Vec3(12, 0, 3)},
                          Case{"high above the floor", Vec3(-3, 4, 6)}}) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Agent(Vec3(0, 0, -5));
        world.Advance(1);
        ASSERT_TRUE(a->SetDestination(c.target));
        NavMeshHit nearest;
        ASSERT_TRUE(NavMesh::SamplePosition(c.target, 10.0f, nearest));
        EXPECT_LE(Distance(a->destination(), nearest.position), 1e-3f);
        ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
        EXPECT_LE(Distance(Pos(a), a->destination()), 1e-3f);
        Destroy(a->gameObject());
        world.Advance(1);
    }
}

// There is a limit to how far a target may be moved to the mesh. Beyond it the request fails at
// once, nothing is left pending and the agent does not stir.
TEST_F(NavTest, DestinationFarFromAnyMeshIsRefused) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    world.Advance(1);
    EXPECT_FALSE(a->SetDestination(Vec3(200, 0, 200)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Invalid);
    // A refused request reads as Infinity, not as the 0 of an agent with nowhere to go, so a test
    // for a small remaining distance cannot take the refusal for an arrival.
    EXPECT_EQ(a->remainingDistance(), Mathf::Infinity);
    const Vec3 p = Pos(a);
    world.Advance(60);
    EXPECT_EQ(Pos(a), p);
}

// With no way across the gap SetDestination still succeeds. Partial status is what tells the
// caller that the path stops early, and it is known only after the next update.
TEST_F(NavTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    TwoFloorsWithGap();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -6));
    world.Advance(1);
    ASSERT_TRUE(a->SetDestination(Vec3(1, 0, 6)));
    world.Advance(1);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().z, 6.0f, 1e-3f) << "the destination stays what was asked for";
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
    // The near floor ends at z -1.5; its mesh an agent radius before that.
    EXPECT_NEAR(Pos(a).z, -2.0f, 0.25f);
    EXPECT_NEAR(Pos(a).x, 1.0f, 0.25f);
    // The partial path counts as walked to its end, so the remaining distance is 0 although the
    // destination is still about 8 m away. Callers who need to know whether the goal was reached
    // cannot rely on that number alone.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

// Limits are checked on every frame, with custom values so that defaults cannot pass by chance. At
// 60 frames a second they allow a velocity change of about 0.167 m/s and a turn of 3 degrees per
// frame, plus a small tolerance.
TEST_F(NavTest, MotionIsSmoothAndBounded) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-2, 0, -6));
    a->speed = 4.0f;
    a->acceleration = 10.0f;
    a->angularSpeed = 180.0f;
    world.Advance(1);
    a->SetDestination(Vec3(3, 0, 6));
    const float dt = 1.0f / 60.0f;
    Vec3 lastV(0.0f);
    float lastYaw = Yaw(a);
    float topSpeed = 0.0f;
    int frames = 0;
    while (!AtRest(a) && frames++ < 900) {
        world.Advance(1);
        const Vec3 v = a->velocity();
        const float s = std::hypot(v.x, v.z);
        topSpeed = std::max(topSpeed, s);
        EXPECT_LE(s, a->speed + 1e-3f) << "frame " << frames;
        // The frame in which the agent comes to rest is left out, as the last bit of speed may be
        // dropped there in one go.
        if (!AtRest(a)) {
            // The difference is taken between velocity vectors, not speeds, so a sharp change of
            // direction at constant speed also counts as acceleration.
            EXPECT_LE(std::hypot(v.x - lastV.x, v.z - lastV.z), a->acceleration * dt + 0.02f) << "frame " << frames;
        }
        EXPECT_LE(AngleBetween(Yaw(a), lastYaw), a->angularSpeed * dt + 0.01f) << "frame " << frames;
        lastV = v;
        lastYaw = Yaw(a);
    }
    EXPECT_TRUE(AtRest(a));
    // This also catches a loop that never ran or an agent that crawled, either of which would meet
    // all the upper limits above.
    EXPECT_GT(topSpeed, 0.95f * a->speed) << "it gets up to speed on the straights";
    EXPECT_LE(Distance(Pos(a), a->destination()), 1e-3f);
}

TEST_F(NavTest, TurnsTowardItsMotionAtAngularSpeed) {
    Ground(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-5, 0, 0));
    a->angularSpeed = 90.0f;
    a->transform()->SetRotation(FromEuler(0, 0, 0));  // facing +z; it will walk along +x
    world.Advance(1);
    a->SetDestination(Vec3(5, 0, 0));
    world.Advance(30);  // half a second: 45 degrees of the 90
    EXPECT_NEAR(AngleBetween(Yaw(a), 0.0f), 45.0f, 2.0f);
    // The 90 frames so far would allow 135 degrees of turning, so the agent must have reached 90
    // and stopped there without swinging past.
    world.Advance(60);
    EXPECT_NEAR(AngleBetween(Yaw(a), 90.0f), 0.0f, 0.5f);
    const Vec3 up = a->transform()->up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "yaw only";
}

// Compares the speed close to the goal with and without braking. In both cases the agent must
// still land on the point itself, so switching braking off may not cost accuracy.
TEST_F(NavTest, WithoutAutoBrakingItKeepsItsSpeedToTheEnd) {
    Ground(Vec3(0, -0.5f, 0), Vec3(30, 1, 6));
    BakeOk();
    for (bool braking : {true, false}) {
        SCOPED_TRACE(braking ? "autoBraking" : "no autoBraking");
        NavMeshAgent* a = Agent(Vec3(-12, 0, 0));
        a->autoBraking = braking;
        world.Advance(1);
        a->SetDestination(Vec3(10, 0, 0));
        // A negative value means not sampled yet. Only the first moving frame within 0.3 m is
        // recorded, and the check after the run makes sure there was one.
        float speedNearEnd = -1.0f;
        ASSERT_TRUE(RunUntil([&] {
            if (Flat(Pos(a), a->destination()) < 0.3f && speedNearEnd < 0.0f && !AtRest(a))
                speedNearEnd = std::hypot(a->velocity().x, a->velocity().z);
            return AtRest(a);
        }));
        ASSERT_GE(speedNearEnd, 0.0f);
        // Slowing at 8 m/s^2 so as to stop on the point leaves about sqrt(2 * 8 * 0.3) = 2.2 m/s
        // at 0.3 m, which is under the limit.
        if (braking) EXPECT_LT(speedNearEnd, 2.5f);
        else EXPECT_GT(speedNearEnd, 0.99f * a->speed);
        EXPECT_LE(Distance(Pos(a), a->destination()), 1e-3f) << "and it does not overshoot";
        Destroy(a->gameObject());
        world.Advance(1);
    }
}

TEST_F(NavTest, WaypointPatrolFlowsWithoutStopping) {
    // The pattern of a patrol: braking off, next waypoint once within half a metre.
    Ground(Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
    BakeOk();
    const Vec3 waypoints[] = {Vec3(8, 0, 0), Vec3(0, 0, 8), Vec3(-8, 0, 0)};
    NavMeshAgent* a = Agent(Vec3(-8, 0, -8));
    a->autoBraking = false;
    world.Advance(1);
    int next = 0;
    std::vector<int> visited;
    // Records a waypoint when it is set as the goal, not when it is reached. Seven entries
    // therefore mean that six waypoints were reached.
    auto goNext = [&] {
        a->SetDestination(waypoints[next]);
        visited.push_back(next);
        next = (next + 1) % 3;
    };
    goNext();
    float slowest = a->speed;
    for (int frame = 0; frame < 60 * 30 && visited.size() < 7; ++frame) {
        world.Advance(1);
        // A new request is pending until the next frame, so the distance is only read once a path
        // for the current waypoint exists. Otherwise one arrival could skip several waypoints.
        if (!a->pathPending() && a->remainingDistance() < 0.5f) goNext();
        // The first second is ignored because the agent starts from rest, and getting to 3.5 m/s
        // at 8 m/s^2 takes nearly half a second.
        if (frame > 60) slowest = std::min(slowest, std::hypot(a->velocity().x, a->velocity().z));
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_GT(slowest, 0.35f * a->speed) << "it slows for the turns but never stops";
}

// isStopped is a pause: the agent brakes to exactly zero but keeps its path, and clearing the flag
// sends it on without a new SetDestination.
TEST_F(NavTest, StoppedAgentsBrakeAndResume) {
    Ground(Vec3(0, -0.5f, 0), Vec3(30, 1, 6));
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-12, 0, 0));
    world.Advance(1);
    a->SetDestination(Vec3(12, 0, 0));
    world.Advance(90);
    a->isStopped = true;
    world.Advance(45);  // 3.5 m/s at 8 m/s^2 brakes in under half a second
    EXPECT_EQ(a->velocity(), Vec3(0.0f));
    EXPECT_TRUE(a->hasPath());
    const Vec3 p = Pos(a);
    world.Advance(30);
    EXPECT_EQ(Pos(a), p);
    a->isStopped = false;
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
    EXPECT_LE(Distance(Pos(a), Vec3(12, 0, 0)), 1e-3f);
}

// The path and its figures go at once, while the body still needs time to brake. The remaining
// distance becomes 0, since the agent no longer has a goal.
TEST_F(NavTest, ResetPathDropsThePathAndTheAgentComesToRest) {
    Ground(Vec3(0, -0.5f, 0), Vec3(30, 1, 6));
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-12, 0, 0));
    world.Advance(1);
    a->SetDestination(Vec3(12, 0, 0));
    world.Advance(90);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_TRUE(a->corners().empty());
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }, 1.0));
    // After 90 frames it has gone about 4.5 m from x -12 and needs under 1 m to brake. Passing x 0
    // would mean that it went on towards the old goal.
    EXPECT_LT(Pos(a).x, 0.0f);
}

// Warp lands on the mesh under the given point and adds the base offset, so a requested height of
// 1.2 becomes 0.5. It also ends the walk that was under way.
TEST_F(NavTest, WarpPutsTheAgentOnTheMeshOrRefuses) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    a->baseOffset = 0.5f;
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 5));
    world.Advance(10);
    ASSERT_TRUE(a->Warp(Vec3(6, 1.2f, 6)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(Flat(Pos(a), Vec3(6, 0, 6)), 0.0f, 1e-3f);
    EXPECT_NEAR(Pos(a).y, 0.5f, 1e-4f);
    // More frames are run to show that the dropped destination does not come back and pull the
    // agent away.
    world.Advance(10);
    EXPECT_NEAR(Flat(Pos(a), Vec3(6, 0, 6)), 0.0f, 1e-3f);
    const Vec3 p = Pos(a);
    // A refused warp has to leave the agent where it is, not part of the way or at the closest
    // edge.
    EXPECT_FALSE(a->Warp(Vec3(80, 0, 80)));
    EXPECT_EQ(Pos(a), p);
}

// Two agents swap places at different speeds on one mesh. Each must end at its own goal, so
// neither path nor progress may be shared between them.
TEST_F(NavTest, TwoAgentsShareTheSurface) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-4, 0, -5), "a");
    NavMeshAgent* b = Agent(Vec3(4, 0, 5), "b");
    b->speed = 2.0f;
    world.Advance(1);
    a->SetDestination(Vec3(4, 0, 5));
    b->SetDestination(Vec3(-4, 0, -5));
    ASSERT_TRUE(RunUntil([&] { return AtRest(a) && AtRest(b) && !a->hasPath() && !b->hasPath(); }));
    EXPECT_LE(Flat(Pos(a), Vec3(4, 0, 5)), 1e-3f);
    EXPECT_LE(Flat(Pos(b), Vec3(-4, 0, -5)), 1e-3f);
    EXPECT_EQ(nav.agentCount(), 2u);
}

// Tries several ways of taking an agent out while it walks. A second agent walks alongside in each
// case, to show that the removal does not disturb its neighbours.
TEST_F(NavTest, AgentRemovedMidPathLeavesCleanly) {
    struct Case {
        const char* name;
        std::function<void(NavMeshAgent*)> remove;
        bool objectStays;
    };
    const Case cases[] = {
        {"Destroy(component)", [](NavMeshAgent* a) { Destroy(a); }, true},
        {"DestroyImmediate(component)", [](NavMeshAgent* a) { DestroyImmediate(a); }, true},
        {"disable the component", [](NavMeshAgent* a) { a->SetEnabled(false); }, true},
        {"deactivate the object", [](NavMeshAgent* a) { a->gameObject()->SetActive(false); }, true},
        {"Destroy(object)", [](NavMeshAgent* a) { Destroy(a->gameObject()); }, false},
    };
    FloorWithWall();
    BakeOk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* other = Agent(Vec3(4, 0, -5), "other");
        NavMeshAgent* a = Agent(Vec3(0, 0, -5));
        world.Advance(1);
        a->SetDestination(Vec3(0, 0, 5));
        other->SetDestination(Vec3(4, 0, 5));
        world.Advance(40);
        // Taken before the removal, because the component pointer may no longer be valid
        // afterwards. The reference tests false once the object is destroyed, so it can still be
        // asked.
        Ref<GameObject> go(a->gameObject());
        c.remove(a);
        world.Advance(1);
        const Vec3 p = go ? go->transform()->position() : Vec3(0.0f);
        world.Advance(30);
        EXPECT_EQ(bool(go), c.objectStays);
        if (go) {
            EXPECT_EQ(go->transform()->position(), p) << "nothing moves it any more";
        }
        // Only the other agent may still be registered, including in the cases where the removed
        // one's object lives on.
        EXPECT_EQ(nav.agentCount(), 1u);
        ASSERT_TRUE(RunUntil([&] { return AtRest(other); })) << "the other agent carries on";
        if (go) Destroy(go.get());
        Destroy(other->gameObject());
        world.Advance(1);
        EXPECT_EQ(nav.agentCount(), 0u);
    }
}

TEST_F(NavTest, AgentsWithoutAMeshStandStillUntilOneIsBaked) {
    FloorWithWall();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5), "waiting");
    world.Advance(1);
    // Remembering the log position first keeps earlier lines out of the search. The message must
    // hold both the agent's name and the word bake, so that it says who is waiting and for what.
    const uint64_t before = Debug::LastLineNumber();
    EXPECT_FALSE(a->SetDestination(Vec3(0, 0, 5)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->isOnNavMesh());
    bool logged = false;
    for (const std::string& line : Debug::LinesSince(before))
        logged = logged || (line.find("waiting") != std::string::npos && line.find("bake") != std::string::npos);
    EXPECT_TRUE(logged);
    world.Advance(30);
    EXPECT_EQ(Pos(a), Vec3(0, 0, -5));

    // An empty bake changes nothing for it either.
    GameObject* stash = GameObject::Create("stash");
    // The child list is copied because SetParent changes it during the loop. With the level
    // emptied, the bake finds no sources.
    for (Transform* t : std::vector<Transform*>(level->transform()->children())) t->SetParent(stash->transform());
    EXPECT_EQ(surface->Bake().status, NavMeshBakeStatus::NoSources);
    EXPECT_FALSE(a->SetDestination(Vec3(0, 0, 5)));
    world.Advance(30);
    EXPECT_EQ(Pos(a), Vec3(0, 0, -5));

    for (Transform* t : std::vector<Transform*>(stash->transform()->children())) t->SetParent(level->transform());
    BakeOk();
    // The same agent is used throughout, so it must take up the new mesh without being created
    // again.
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 5)));
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
    EXPECT_LE(Flat(Pos(a), Vec3(0, 0, 5)), 1e-3f);
}

// Here a mesh exists but the agent stands far from it. The log must say so in other words than for
// a missing bake, and the agent must not be dragged to the mesh.
TEST_F(NavTest, AgentFarFromTheMeshIsRefusedWithALogLine) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(50, 0, 50), "lost");
    world.Advance(1);
    EXPECT_FALSE(a->isOnNavMesh());
    const uint64_t before = Debug::LastLineNumber();
    EXPECT_FALSE(a->SetDestination(Vec3(0, 0, 5)));
    bool logged = false;
    for (const std::string& line : Debug::LinesSince(before))
        logged = logged || (line.find("lost") != std::string::npos && line.find("not near") != std::string::npos);
    EXPECT_TRUE(logged);
    world.Advance(10);
    EXPECT_EQ(Pos(a), Vec3(50, 0, 50));
}

// The second bake replaces the mesh in mid-walk. No new SetDestination follows, so the agent has
// to carry its goal over by itself.
TEST_F(NavTest, RebakeUnderAWalkingAgentKeepsItsGoal) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 5));
    world.Advance(40);
    BakeOk();
    ASSERT_TRUE(RunUntil([&] { return AtRest(a) && !a->hasPath(); }));
    EXPECT_LE(Flat(Pos(a), Vec3(0, 0, 5)), 1e-3f);
}

TEST_F(NavTest, LosingTheMeshStopsTheAgent) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 5));
    world.Advance(40);
    Destroy(surface);
    world.Advance(1);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->remainingDistance(), Mathf::Infinity) << "where it was going is unknown now";
    // Read one frame after the loss and then expected to stay the same. The agent halts at once,
    // whereas normal braking from full speed would take some 26 frames.
    const Vec3 p = Pos(a);
    world.Advance(30);
    EXPECT_EQ(Pos(a), p);
}

// Writing to the transform is a valid way to move an agent. The ground position is kept in both
// cases, and the 0.3 m of extra height is removed in the next frame.
TEST_F(NavTest, MovingTheTransformMovesTheAgent) {
    FloorWithWall();
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(0, 0, -5));
    world.Advance(1);
    // A small push (a collision, say) and a teleport; both are kept, and held on the ground.
    a->transform()->SetPosition(Vec3(0.6f, 0.3f, -5.2f));
    world.Advance(1);
    EXPECT_LE(Flat(Pos(a), Vec3(0.6f, 0, -5.2f)), 1e-3f);
    EXPECT_NEAR(Pos(a).y, 0.0f, 1e-4f);
    a->transform()->SetPosition(Vec3(6, 0, 6));
    world.Advance(1);
    EXPECT_LE(Flat(Pos(a), Vec3(6, 0, 6)), 1e-3f);
    // And it walks from there.
    a->SetDestination(Vec3(-6, 0, 6));
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
    EXPECT_LE(Flat(Pos(a), Vec3(-6, 0, 6)), 1e-3f);
}

// A fresh destination every frame must not reset the motion. The velocity change stays bound by
// the acceleration, about 0.133 m/s per frame plus tolerance, even while the path is replaced.
TEST_F(NavTest, ChasingAMovingTargetFollowsSmoothly) {
    Ground(Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-10, 0, -10));
    a->stoppingDistance = 1.0f;
    world.Advance(1);
    Vec3 lastV(0.0f), target(0.0f);
    for (int frame = 0; frame < 600; ++frame) {
        // Round a circle at 2.4 m/s, a destination every frame as a chase gives it.
        const float t = float(frame) / 60.0f;
        target = Vec3(8.0f * std::cos(t * 0.3f), 0.05f, 8.0f * std::sin(t * 0.3f));
        a->SetDestination(target);
        world.Advance(1);
        EXPECT_LE(std::hypot(a->velocity().x - lastV.x, a->velocity().z - lastV.z), a->acceleration / 60.0f + 0.02f)
            << "frame " << frame;
        lastV = a->velocity();
    }
    EXPECT_LT(Flat(Pos(a), target), 1.5f) << "it keeps up";
    EXPECT_GT(Flat(Pos(a), target), 0.9f) << "and keeps its stopping distance";
}

TEST_F(NavTest, WalksUpARampOnTheGroundAndStopsByStraightDistance) {
    // Picks the raised platform at x 6.5 and its ramp. The strip's ground boxes are centred on x 0
    // and drop out, so a shorter piece of ground is added below.
    for (const LevelBox& b : StripLevelBoxes()) {
        if (b.position.z > 90 && b.position.z < 110 && b.walkable && b.position.x > 0)
            Box(NavMeshSourceKind::Walkable, b.position, b.size, b.euler);
    }
    Ground(Vec3(0, -0.5f, 100), Vec3(20, 1, 30));
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(6.5f, 0, 89));
    a->stoppingDistance = 1.0f;
    world.Advance(1);
    // Halfway up the ramp (which rises from y 0 at z 94 to y 1 at z 100).
    ASSERT_TRUE(a->SetDestination(Vec3(6.5f, 0.55f, 97)));
    float worstOnRamp = 0.0f, worstAtSeams = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        const Vec3 p = Pos(a);
        // The true surface height is 0 before the ramp, (z - 94) / 6 on it and 1 beyond. At z 97
        // that gives 0.5.
        const float err = std::fabs(p.y - std::clamp((p.z - 94.0f) / 6.0f, 0.0f, 1.0f));
        if (p.z > 95.0f && p.z < 99.0f) worstOnRamp = std::max(worstOnRamp, err);
        else worstAtSeams = std::max(worstAtSeams, err);
        return AtRest(a);
    }));
    EXPECT_LT(worstOnRamp, 0.005f) << "feet on the ramp";
    EXPECT_LT(worstAtSeams, 0.1f) << "the kinks at its ends are rounded, by less than a cell height";
    EXPECT_GT(Pos(a).z, 94.3f);
    // The distance includes height. On this slope 1 m of straight distance is only about 0.986 m
    // along z, so the agent stops near z 96.
    EXPECT_LE(Distance(Pos(a), a->destination()), 1.0f + 1e-3f) << "within stopping distance, measured as game code does";
    EXPECT_GE(Distance(Pos(a), a->destination()), 0.95f);
}

// Shortening the stopping distance is enough to start the agent again, because it kept its path
// when it stopped at x 7. It goes on to 9.5 without a new request.
TEST_F(NavTest, ShorterStoppingDistanceAtRestSendsItOn) {
    Ground(Vec3(0, -0.5f, 0), Vec3(30, 1, 6));
    BakeOk();
    NavMeshAgent* a = Agent(Vec3(-10, 0, 0));
    a->stoppingDistance = 3.0f;
    world.Advance(1);
    a->SetDestination(Vec3(10, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
    EXPECT_NEAR(Pos(a).x, 7.0f, 1e-3f);
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(RunUntil([&] { return AtRest(a); }));
    EXPECT_NEAR(Pos(a).x, 9.5f, 1e-3f);
}

}  // namespace
}  // namespace navtest
