// Off-mesh links: baking them, crossing them by themselves, and crossing them by hand.
#include "NavTestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace navtest {
namespace {

// The way game code crosses a link: a timed sequence that waits for the agent to stand on a
// link, carries it to the end at its speed, then completes the link.
class LinkCarrier : public Behaviour {
public:
    // Must be set before Start runs, since Start uses it without a check; the test does so right
    // after adding the component.
    NavMeshAgent* agent = nullptr;
    int crossings = 0;
    int framesCarried = 0;
    float metresCarried = 0.0f;

    // Turns the agent's own crossing off first, so that the agent and the coroutine do not both
    // move the transform over a link.
    void Start() override {
        agent->autoTraverseOffMeshLink = false;
        StartCoroutine(Watch());
    }

    // Loops for as long as the coroutine lives, looking once a frame for a link under the agent.
    // Each link found is carried to its end inside the inner loop, one step a frame, and then
    // completed.
    Coroutine Watch() {
        for (;;) {
            if (agent->isOnOffMeshLink()) {
                const OffMeshLinkData link = agent->currentOffMeshLinkData();
                // Link ends lie on the ground while the transform rides baseOffset above it, so
                // the target is raised by the same amount.
                const Vec3 end = link.endPos + Vectors::up * agent->baseOffset;
                // Adds the link's straight length once per crossing, not the steps taken, so the
                // test can check framesCarried against it independently.
                metresCarried += Distance(link.startPos, link.endPos);
                Transform* t = agent->transform();
                // The distance is squared, so 1e-10 stands for 1e-5 m.
                while (glm::dot(t->position() - end, t->position() - end) > 1e-10f) {
                    t->SetPosition(MoveTowards(t->position(), end, agent->speed * Time::deltaTime()));
                    ++framesCarried;
                    co_await NextFrame();
                }
                // Takes the agent off the link; without it the next pass would find the agent on
                // the same link and count it again.
                agent->CompleteOffMeshLink();
                ++crossings;
            }
            // Also reached when there is no link, so every pass gives the frame back; without it
            // the loop would spin forever inside one frame.
            co_await NextFrame();
        }
    }
};

// Adds a link to the two floors of NavTest. GapWithLink places and bakes in one go, so tests that
// need other geometry or other link settings in the bake place their own pieces and call BakeOk
// themselves, leaving the link member null.
class LinkTest : public NavTest {
protected:
    OffMeshLink* link = nullptr;
    // The link is placed at the visible edges of the gap; the bake moves its ends onto the mesh.
    void GapWithLink(bool biDirectional = true) {
        TwoFloorsWithGap();
        link = Link(Vec3(0, 0, -1.6f), Vec3(0, 0, 1.6f), biDirectional);
        NavMeshBakeResult r = BakeOk();
        EXPECT_EQ(r.offMeshLinkCount, 1);
        EXPECT_EQ(r.skippedLinkCount, 0);
    }
};

TEST_F(LinkTest, PathsUseTheLink) {
    GapWithLink();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, link and goal all lie on x = 0, so the way is the straight 16 m from z = -8 to z = 8,
    // with the hop counted in it.
    EXPECT_NEAR(path.length(), 16.0f, 0.05f);
}

// An agent that keeps clear of a neighbour standing by the mouth of a link: the edge the
// link leaves from must not hold it there short of the hop.
TEST_F(LinkTest, AnAgentThatAvoidsANeighbourStillHopsTheLink) {
    GapWithLink();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8), "a");
    // The neighbour stands 1.2 m to the side of the link and about level with its start on the
    // mesh, near z -2.1, so it is close by just as the other agent arrives.
    NavMeshAgent* b = Agent(Vec3(1.2f, 0, -2.0f), "b");
    for (NavMeshAgent* agent : {a, b}) {
        agent->obstacleAvoidanceType = ObstacleAvoidanceType::GoodQualityObstacleAvoidance;
        agent->avoidancePriority = 30;
    }
    world.Advance(1);
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
    EXPECT_TRUE(RunUntil([&] { return AtRestOrDone(a); }, 30.0));
    EXPECT_GT(Pos(a).z, 7.0f) << "it stopped before the gap";
}

TEST_F(LinkTest, AgentCrossesByItselfAtItsSpeed) {
    GapWithLink();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8));
    // A raised agent shows that the crossing keeps the offset: its height is checked against 0.25
    // on every frame over the gap.
    a->baseOffset = 0.25f;
    world.Advance(1);
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
    world.Advance(1);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Complete);
    EXPECT_NEAR(a->remainingDistance(), 16.0f, 0.2f) << "the link counts in the distance";
    // RunUntil calls the condition once after each frame, so this counts frames. A hop of 4.2 m at
    // 3.5 m/s takes 1.2 s, or 72 frames.
    int framesOnLink = 0;
    // The condition doubles as the per-frame check: whenever the agent is on the link, its place
    // and speed are tested before asking whether it has finished.
    ASSERT_TRUE(RunUntil([&] {
        if (a->isOnOffMeshLink()) {
            ++framesOnLink;
            const OffMeshLinkData d = a->currentOffMeshLinkData();
            EXPECT_TRUE(d.valid);
            EXPECT_NEAR(Pos(a).x, 0.0f, 1e-3f) << "a straight line over the gap";
            EXPECT_NEAR(Pos(a).y, 0.25f, 1e-3f);
            EXPECT_GE(Pos(a).z, d.startPos.z - 1e-3f);
            EXPECT_LE(Pos(a).z, d.endPos.z + 1e-3f);
            EXPECT_NEAR(std::hypot(a->velocity().x, a->velocity().z), a->speed, 0.05f);
        }
        return AtRestOrDone(a);
    }));
    // About 4.2 m of link at 3.5 m/s.
    EXPECT_NEAR(framesOnLink, 4.2f / a->speed * 60.0f, 5.0f);
    EXPECT_LE(Flat(Pos(a), Vec3(0, 0, 8)), 1e-3f);
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_FALSE(a->currentOffMeshLinkData().valid);
}

TEST_F(LinkTest, ManualCrossingWaitsForGameCodeAndCompleteOffMeshLink) {
    GapWithLink();
    // Start and goal lie at x = 1 and x = -1 while the link runs along x = 0, so the agent must
    // turn aside to reach the link and again after it.
    NavMeshAgent* a = Agent(Vec3(1, 0, -8));
    a->baseOffset = 0.4f;
    a->autoTraverseOffMeshLink = false;
    world.Advance(1);
    a->SetDestination(Vec3(-1, 0, 8));
    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }));
    const OffMeshLinkData d = a->currentOffMeshLinkData();
    EXPECT_TRUE(d.valid);
    // The floors end at z -1.5 and 1.5; the mesh an agent radius (rounded up to cells) short.
    EXPECT_NEAR(d.startPos.z, -2.1f, 0.15f);
    EXPECT_NEAR(d.endPos.z, 2.1f, 0.15f);
    EXPECT_NEAR(d.endPos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.endPos.y, 0.0f, 1e-3f) << "link ends are on the ground, without the base offset";
    EXPECT_LE(Distance(Pos(a), d.startPos + Vec3(0, 0.4f, 0)), 1e-3f) << "it waits at the start";

    // Half a second with nobody moving it: the agent must neither cross by itself nor drift from
    // the start.
    world.Advance(30);
    EXPECT_TRUE(a->isOnOffMeshLink());
    EXPECT_LE(Distance(Pos(a), d.startPos + Vec3(0, 0.4f, 0)), 1e-3f);
    EXPECT_EQ(a->velocity(), Vec3(0.0f));

    // Game code carries it: the agent leaves the transform alone meanwhile.
    const Vec3 midAir = (d.startPos + d.endPos) * 0.5f + Vec3(0, 2.4f, 0);
    a->transform()->SetPosition(midAir);
    world.Advance(5);
    // Compared exactly: over five frames the agent may not write even a slightly different
    // position.
    EXPECT_EQ(Pos(a), midAir);
    EXPECT_TRUE(a->isOnOffMeshLink());
    // The point is 2 m above the ground once the offset is taken off, about 2.9 m from the link's
    // end. The remaining distance must be larger, because the walk from the link to the goal still
    // follows.
    EXPECT_GT(a->remainingDistance(), Distance(midAir - Vec3(0, 0.4f, 0), d.endPos));

    // Called with the agent still in mid-air, so the call itself has to put it at the end, offset
    // included.
    a->CompleteOffMeshLink();
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_LE(Distance(Pos(a), d.endPos + Vec3(0, 0.4f, 0)), 1e-4f) << "placed at the link's end";
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a); }));
    EXPECT_LE(Flat(Pos(a), Vec3(-1, 0, 8)), 1e-3f) << "and it went on along its path";
    EXPECT_NEAR(Pos(a).y, 0.4f, 1e-4f);
}

TEST_F(LinkTest, TimedSequenceCarriesTheAgentOverEveryLink) {
    GapWithLink();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8));
    // The carrier's Start switches automatic crossing off, so each hop in this test is made by its
    // coroutine.
    LinkCarrier* carrier = a->gameObject()->AddComponent<LinkCarrier>();
    carrier->agent = a;
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 8));
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a); }));
    EXPECT_LE(Flat(Pos(a), Vec3(0, 0, 8)), 1e-3f);
    a->SetDestination(Vec3(2, 0, -8));  // and back: the link runs both ways
    // Asking for the second crossing as well keeps the wait from ending on the rest left over from
    // the first trip.
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a) && carrier->crossings == 2; }));
    EXPECT_LE(Flat(Pos(a), Vec3(2, 0, -8)), 1e-3f);
    EXPECT_EQ(carrier->crossings, 2);
    EXPECT_NEAR(carrier->metresCarried, 2 * 4.3f, 0.5f);
    // Two links of about 4.3 m make 8.6 m, which at 3.5 m/s is some 147 frames; the slack covers
    // the shorter last step of each crossing.
    EXPECT_NEAR(float(carrier->framesCarried), carrier->metresCarried / a->speed * 60.0f, 3.0f) << "at its speed";
}

TEST_F(LinkTest, OneWayLinkHasNoWayBack) {
    GapWithLink(false);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // CalculatePath returns true for a path that stops short too, so the status is what tells
    // whether the far side was reached.
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, 8), Vec3(0, 0, -8), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
}

TEST_F(LinkTest, LinkEndsUseTransformsWhenSet) {
    TwoFloorsWithGap();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetPosition(Vec3(3, 0.3f, -1.7f));
    b->transform()->SetPosition(Vec3(3, 0.3f, 1.7f));
    // Both points are left at zero, so ends found at x = 3 can have come from nowhere but the two
    // transforms.
    OffMeshLink* l = Link(Vec3(0), Vec3(0));
    l->startTransform = a->transform();
    l->endTransform = b->transform();
    BakeOk();
    NavMeshAgent* agent = Agent(Vec3(3, 0, -8));
    agent->autoTraverseOffMeshLink = false;
    world.Advance(1);
    agent->SetDestination(Vec3(3, 0, 8));
    ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }));
    EXPECT_NEAR(agent->currentOffMeshLinkData().startPos.x, 3.0f, 1e-3f);
    EXPECT_NEAR(agent->currentOffMeshLinkData().endPos.x, 3.0f, 1e-3f);
}

TEST_F(LinkTest, LinkAwayFromTheGroundIsSkippedAndReported) {
    TwoFloorsWithGap();
    // The end point hangs 6 m above the far floor, too far for the bake to move it onto the mesh.
    OffMeshLink* l = Link(Vec3(0, 0, -1.6f), Vec3(0, 6, 1.6f));
    // Link gives every object the same name; this one lets the log line be traced to this link.
    l->gameObject()->name = "high link";
    // Taken before the bake so that the search below covers just the lines logged from here on.
    const uint64_t before = Debug::LastLineNumber();
    NavMeshBakeResult r = BakeOk();
    EXPECT_EQ(r.offMeshLinkCount, 0);
    EXPECT_EQ(r.skippedLinkCount, 1);
    bool logged = false;
    for (const std::string& line : Debug::LinesSince(before))
        logged = logged || (line.find("high link") != std::string::npos && line.find("end point") != std::string::npos);
    EXPECT_TRUE(logged);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
}

TEST_F(LinkTest, CostlyLinksAreAvoidedWhenWalkingRoundIsCheaper) {
    TwoFloorsWithGap();
    // It spans x 5..9 and z -10..10, so it touches both floors along their x = 5 edge and offers a
    // way round on foot.
    Ground(Vec3(7, -0.5f, 0), Vec3(4, 1, 20));  // a bridge along the side, x 5..9
    OffMeshLink* l = Link(Vec3(0, 0, -1.6f), Vec3(0, 0, 1.6f));
    // Going over the link is 16 m and going round by the bridge is longer, so at cost 1 the link
    // wins and at cost 20 the bridge does. The level is baked again after each change of cost.
    for (float cost : {1.0f, 20.0f}) {
        SCOPED_TRACE(cost);
        l->cost = cost;
        BakeOk();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), path));
        bool viaBridge = false;
        // The way over the link stays at x = 0, while the bridge starts at x = 5, so a corner
        // beyond x = 4 means the path went round.
        for (const Vec3& c : path.corners) viaBridge = viaBridge || c.x > 4.0f;
        EXPECT_EQ(viaBridge, cost > 1.0f);
    }
}

TEST_F(LinkTest, AgentDestroyedWhileWaitingOnALinkLeavesCleanly) {
    GapWithLink();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8));
    a->autoTraverseOffMeshLink = false;
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 8));
    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }));
    // The agent is destroyed while it still stands on the link; the frames after it would touch a
    // dead agent if the system kept hold of it.
    Destroy(a);
    world.Advance(10);
    EXPECT_EQ(nav.agentCount(), 0u);
}

TEST_F(LinkTest, SwitchingAutoTraverseOnResumesFromWhereGameCodeLeftIt) {
    GapWithLink();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8));
    a->autoTraverseOffMeshLink = false;
    world.Advance(1);
    a->SetDestination(Vec3(0, 0, 8));
    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }));
    // Leaves the agent in the middle of the gap, where there is no mesh under it, so it can go on
    // only along the link.
    a->transform()->SetPosition(Vec3(0, 0, 0));
    a->autoTraverseOffMeshLink = true;
    world.Advance(1);
    // One frame at 3.5 m/s is about 0.058 m, counted from z = 0 where it was left. Starting the
    // link over would put it near z = -2 instead.
    EXPECT_NEAR(Pos(a).z, a->speed / 60.0f, 1e-3f) << "no jump back to the link's start";
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a); }));
    EXPECT_LE(Flat(Pos(a), Vec3(0, 0, 8)), 1e-3f);
}

}  // namespace
}  // namespace navtest

namespace navtest {
namespace {

// A ride over the gap: agents wait at its start until game code carries them, never walk it.
class CarriedLinkTest : public LinkTest {
protected:
    void GapWithRide() {
        TwoFloorsWithGap();
        link = Link(Vec3(0, 0, -1.6f), Vec3(0, 0, 1.6f));
        // Set before the bake, so that the baked link has the setting.
        link->carried = true;
        NavMeshBakeResult r = BakeOk();
        EXPECT_EQ(r.offMeshLinkCount, 1);
    }
    // Runs `frames` frames and tells whether the agent stayed on the link's start all along.
    bool WaitsAtStart(NavMeshAgent* a, int frames) {
        // Once false it stays false, so a single frame off the start, or off the link, fails the
        // whole wait.
        bool waited = true;
        for (int i = 0; i < frames; ++i) {
            world.Advance(1);
            const OffMeshLinkData d = a->currentOffMeshLinkData();
            waited = waited && d.valid && d.carried && Flat(Pos(a), d.startPos) < 1e-3f;
        }
        // An agent that has left the link has invalid link data, so that also counts as not
        // waiting.
        return waited;
    }
};

TEST_F(CarriedLinkTest, AgentWaitsAtTheStartWhateverItsOwnCrossingSetting) {
    GapWithRide();
    for (bool autoTraverse : {true, false}) {
        SCOPED_TRACE(autoTraverse ? "crosses links by itself" : "waits for game code at links");
        NavMeshAgent* a = Agent(Vec3(0, 0, -8));
        a->autoTraverseOffMeshLink = autoTraverse;
        world.Advance(1);
        ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
        ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }, 10.0));
        EXPECT_TRUE(WaitsAtStart(a, 120)) << "two seconds at the start, not a step over the gap";
        EXPECT_LT(Pos(a).z, -1.0f);
        // Takes the first agent out of the way, so that the second does not find it standing at
        // the link's start.
        a->gameObject()->SetActive(false);
    }
}

TEST_F(CarriedLinkTest, CarriedOverItGoesOnToTheDestination) {
    GapWithRide();
    NavMeshAgent* a = Agent(Vec3(1, 0, -8));
    world.Advance(1);
    ASSERT_TRUE(a->SetDestination(Vec3(2, 0, 7)));
    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }, 10.0));
    const OffMeshLinkData d = a->currentOffMeshLinkData();
    // The carrier moves the agent over in steps; a new destination given on the way starts
    // from where the ride lands it.
    Transform* t = a->transform();
    // Thirty equal steps, about 0.14 m each on a link of some 4.2 m; the last one lands exactly on
    // the link's end.
    for (int i = 1; i <= 30; ++i) {
        t->SetPosition(d.startPos + (d.endPos - d.startPos) * (float(i) / 30.0f));
        // Halfway over. The agent must accept the new goal yet stay on the link, because there is
        // no ground here to leave it for.
        if (i == 15) {
            ASSERT_TRUE(a->SetDestination(Vec3(-3, 0, 6)));
        }
        world.Advance(1);
        ASSERT_TRUE(a->isOnOffMeshLink()) << "still riding at step " << i;
        EXPECT_LE(Flat(Pos(a), t->position()), 1e-4f) << "the agent does not fight the carrier";
    }
    // Ends the ride; the agent then walks to the goal set at step 15, not to the first one at (2,
    // 0, 7).
    a->CompleteOffMeshLink();
    EXPECT_FALSE(a->isOnOffMeshLink());
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a); }, 10.0));
    EXPECT_LE(Flat(Pos(a), Vec3(-3, 0, 6)), 0.05f) << "the destination given while riding";
}

TEST_F(CarriedLinkTest, ChangeOfMindAtTheStartStepsBackOntoTheGround) {
    GapWithRide();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8));
    world.Advance(1);
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }, 10.0));
    // Sent over again from where it waits, it waits there again (and is not stuck at the mouth).
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a->SetDestination(Vec3(1, 0, 7)));
        // 0.2 s allows 12 frames, enough to step back onto the start but not to wander off and
        // return.
        ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }, 0.2)) << "it steps back in at once";
        EXPECT_TRUE(WaitsAtStart(a, 10)) << "sent over again, time " << i;
    }
    // This goal is on the near side, so the way to it does not use the ride. The agent must be off
    // the link as soon as the call returns, with no frame run in between.
    ASSERT_TRUE(a->SetDestination(Vec3(-3, 0, -6)));
    EXPECT_FALSE(a->isOnOffMeshLink());
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a); }, 10.0));
    EXPECT_LE(Flat(Pos(a), Vec3(-3, 0, -6)), 0.05f) << "walked back on its own side, not carried over";
}

TEST_F(CarriedLinkTest, AgentsThatDoNotRideKeepOffIt) {
    GapWithRide();
    NavMeshAgent* a = Agent(Vec3(0, 0, -8));
    a->takesCarriedLinks = false;
    world.Advance(1);
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
    // Gives the request a frame to be worked out before its status is read.
    world.Advance(1);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Partial) << "the far side is out of its reach";
    // A partial path still ends: the agent walks as far as it can on its own side and comes to
    // rest there.
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(a); }, 10.0));
    EXPECT_FALSE(a->isOnOffMeshLink());
    // The near floor ends at z = -1.5, so anything below -1 means it never set out over the gap.
    EXPECT_LT(Pos(a).z, -1.0f);
    NavMeshPath path;  // queries on the mesh count the ride as a way across
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
}

}  // namespace
}  // namespace navtest
