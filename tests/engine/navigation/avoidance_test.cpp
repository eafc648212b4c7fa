// Agents keeping clear of each other: crossing without overlapping, giving way by priority,
// stepping aside when at rest, and opting out.
#include "NavTestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace navtest {
namespace {

// Sets agents with avoidance switched on against each other on an open floor and checks that they
// keep apart, who gives way and where they end up. The fixture bakes the floor before each test,
// and its helpers create the agents and track the smallest gap between them during a run. A lower
// priority number means a more important agent. Unless a test changes the radius, two agents touch
// when their centres are 1 m apart.
class AvoidanceTest : public NavTest {
public:
    // A 30 x 30 m open floor with its top at y = 0.
    AvoidanceTest() {
        Ground(Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
        BakeOk();
    }

    // Sets avoidance explicitly, so the tests do not depend on an agent's default. Everyone gets
    // priority 50 unless told otherwise, which makes them equals.
    NavMeshAgent* Walker(Vec3 from, const std::string& name, int priority = 50) {
        NavMeshAgent* a = Agent(from, name);
        a->obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
        a->avoidancePriority = priority;
        return a;
    }

    // Runs frames until `done`, keeping the smallest ground distance minus the radii seen
    // between any two of `agents` (negative when they overlapped).
    bool RunWatching(const std::vector<NavMeshAgent*>& agents, const std::function<bool()>& done, float& minGap,
                     double maxSeconds = 20.0) {
        // Starts afresh on each run, so one variable can serve several runs.
        minGap = Mathf::Infinity;
        return RunUntil(
            [&] {
                // The gap is measured before asking whether the run is done, so the last frame
                // counts too. With radii of 0.5, centres 1.2 m apart give 0.2 and centres 0.95 m
                // apart give -0.05. Height is ignored, so agents on different floors would seem to
                // overlap.
                for (size_t i = 0; i < agents.size(); ++i)
                    for (size_t j = i + 1; j < agents.size(); ++j)
                        minGap = std::min(minGap, Flat(Pos(agents[i]), Pos(agents[j])) - agents[i]->radius -
                                                      agents[j]->radius);
                return done();
            },
            maxSeconds);
    }
};

// How far, in metres, two agents may sink into each other before it counts as an overlap.
constexpr float kOverlapTolerance = 0.05f;

// All agents here have equal priority, so both sides share the work of avoiding. The cases include
// an exact head-on meeting, where nothing in the layout favours one side for passing.
TEST_F(AvoidanceTest, CrossingAgentsPassWithoutOverlappingAndBothArrive) {
    struct Case {
        const char* name;
        Vec3 aFrom, aTo, bFrom, bTo;
        float bSpeed;
        float bRadius;
    };
    const Case cases[] = {
        {"head-on on one line", {0, 0, -8}, {0, 0, 8}, {0, 0, 8}, {0, 0, -8}, 3.5f, 0.5f},
        {"head-on, a little offset", {0.2f, 0, -8}, {0.2f, 0, 8}, {0, 0, 8}, {0, 0, -8}, 3.5f, 0.5f},
        {"at right angles", {0, 0, -8}, {0, 0, 8}, {-8, 0, 0}, {8, 0, 0}, 3.5f, 0.5f},
        {"a slow one and a wide one", {0, 0, -8}, {0, 0, 8}, {0, 0, 8}, {0, 0, -8}, 1.5f, 0.8f},
        {"overtaking", {0, 0, -10}, {0, 0, 10}, {0, 0, -7}, {0, 0, 10.0f}, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Walker(c.aFrom, "a");
        NavMeshAgent* b = Walker(c.bFrom, "b");
        b->speed = c.bSpeed;
        b->radius = c.bRadius;
        world.Advance(1);
        ASSERT_TRUE(a->SetDestination(c.aTo));
        ASSERT_TRUE(b->SetDestination(c.bTo));
        float gap = 0.0f;
        // Recognised by the shared goal. The fast agent starts 3 m behind the slow one, which
        // needs about 17 of the 20 seconds allowed for its 17 m at 1 m/s.
        const bool overtaking = c.bTo == c.aTo;
        if (overtaking) {
            // Both cannot stand on one point: the second to come stops beside the first.
            ASSERT_TRUE(RunWatching({a, b}, [&] { return AtRest(a) && AtRest(b); }, gap));
        } else {
            ASSERT_TRUE(RunWatching({a, b}, [&] { return AtRestOrDone(a) && AtRestOrDone(b); }, gap));
            EXPECT_LE(Flat(Pos(a), c.aTo), 1e-3f);
            EXPECT_LE(Flat(Pos(b), c.bTo), 1e-3f);
        }
        EXPECT_GE(gap, -kOverlapTolerance) << "they overlapped on the way";
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        world.Advance(1);
    }
}

// Times the most important agent alone and then through a crowd. It must keep its line and nearly
// its time, which leaves the avoiding to the others.
TEST_F(AvoidanceTest, AnImportantAgentWalksStraightThroughAGroupThatGivesWay) {
    // Alone first, for the time it takes.
    NavMeshAgent* father = Walker(Vec3(0, 0, -10), "father", 0);
    world.Advance(1);
    ASSERT_TRUE(father->SetDestination(Vec3(0, 0, 10)));
    int aloneFrames = 0;
    // The comma counts a frame and then returns the arrival test, so the count grows with each
    // check.
    ASSERT_TRUE(RunUntil([&] { return ++aloneFrames, AtRestOrDone(father); }));

    // Then through a crowd standing on and beside its line, and two walking across it.
    ASSERT_TRUE(father->Warp(Vec3(0, 0, -10)));
    std::vector<NavMeshAgent*> everyone{father};
    const Vec3 standing[] = {{0, 0, -4}, {0.4f, 0, -2}, {-0.6f, 0, 0}, {0, 0, 2}, {0.9f, 0, 3}, {-0.3f, 0, 5}};
    for (const Vec3& p : standing) everyone.push_back(Walker(p, "kid"));
    NavMeshAgent* crossing1 = Walker(Vec3(-6, 0, -1), "crossing");
    NavMeshAgent* crossing2 = Walker(Vec3(6, 0, 4), "crossing");
    everyone.push_back(crossing1);
    everyone.push_back(crossing2);
    // The combined radius with the father is 0.8 m. All the standing agents but the one at x 0.9
    // are therefore in his way and have to move.
    for (NavMeshAgent* a : everyone) a->radius = a == father ? 0.5f : 0.3f;
    world.Advance(1);
    ASSERT_TRUE(father->SetDestination(Vec3(0, 0, 10)));
    ASSERT_TRUE(crossing1->SetDestination(Vec3(6, 0, -1)));
    ASSERT_TRUE(crossing2->SetDestination(Vec3(-6, 0, 4)));
    int frames = 0;
    float worstSideStep = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        ++frames;
        // His line runs along x 0, so the size of x is how far he has been pushed or has steered
        // aside.
        worstSideStep = std::max(worstSideStep, std::fabs(Pos(father).x));
        return AtRestOrDone(father);
    }));
    EXPECT_LE(Flat(Pos(father), Vec3(0, 0, 10)), 1e-3f);
    EXPECT_LE(worstSideStep, 1e-4f) << "it never steers around those of less importance";
    // Allows a tenth more time than alone: 370 frames would permit 407.
    EXPECT_LE(frames, aloneFrames + aloneFrames / 10) << "alone it took " << aloneFrames << " frames";
    // The crowd got out of its way: at worst a graze while stepping aside.
    for (size_t i = 1; i < everyone.size(); ++i) EXPECT_GE(Flat(Pos(everyone[i]), Pos(father)), 0.8f - 0.1f);
    // Once it has gone by, everyone comes to rest again.
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(everyone.begin(), everyone.end(), [](NavMeshAgent* a) { return AtRest(a); });
    }));
}

// The stander is exactly on the walker's line, so one of them must yield. Only a walker with a
// lower priority number moves it; an equal does not.
TEST_F(AvoidanceTest, AStandingAgentStepsAsideOnlyForAMoreImportantOne) {
    struct Case {
        const char* name;
        int walkerPriority, standerPriority;
        bool standerMoves;
    };
    const Case cases[] = {
        {"more important walker", 10, 50, true},
        {"equal walker", 50, 50, false},
        {"less important walker", 90, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* walker = Walker(Vec3(0, 0, -8), "walker", c.walkerPriority);
        NavMeshAgent* stander = Walker(Vec3(0, 0, 0), "stander", c.standerPriority);
        world.Advance(1);
        const Vec3 spot = Pos(stander);
        ASSERT_TRUE(walker->SetDestination(Vec3(0, 0, 8)));
        float gap = 0.0f;
        ASSERT_TRUE(RunWatching({walker, stander}, [&] { return AtRestOrDone(walker) && AtRest(stander); }, gap));
        EXPECT_GE(gap, -kOverlapTolerance);
        EXPECT_LE(Flat(Pos(walker), Vec3(0, 0, 8)), 1e-3f);
        if (c.standerMoves) {
            EXPECT_GT(Flat(Pos(stander), spot), 0.3f) << "it stepped out of the way";
        } else {
            // Exact equality, as even a small shuffle would mean that the stander had reacted.
            EXPECT_EQ(Pos(stander), spot) << "it held its ground; the walker went round";
        }
        // At rest again it stays exactly still.
        const Vec3 p = Pos(stander);
        world.Advance(60);
        EXPECT_EQ(Pos(stander), p);
        EXPECT_EQ(stander->velocity(), Vec3(0.0f));
        Destroy(walker->gameObject());
        Destroy(stander->gameObject());
        world.Advance(1);
    }
}

// Unlike a stander without a goal, this agent still has its path after stopping short, and that is
// what brings it back once the way is clear.
TEST_F(AvoidanceTest, AnAgentPushedOffItsStoppingPointWalksBack) {
    NavMeshAgent* kid = Walker(Vec3(0, 0, -3), "kid");
    kid->stoppingDistance = 0.2f;
    world.Advance(1);
    ASSERT_TRUE(kid->SetDestination(Vec3(0, 0, 0)));
    ASSERT_TRUE(RunUntil([&] { return AtRest(kid); }));
    ASSERT_TRUE(kid->hasPath()) << "a path that ends at the stopping distance is kept";

    NavMeshAgent* father = Walker(Vec3(-8, 0, 0), "father", 0);
    world.Advance(1);
    ASSERT_TRUE(father->SetDestination(Vec3(8, 0, 0)));
    float farthest = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        // Measured from the goal, where the kid rests at 0.2 m. A value above 0.5 therefore shows
        // that it was really displaced.
        farthest = std::max(farthest, Flat(Pos(kid), Vec3(0, 0, 0)));
        return AtRestOrDone(father) && AtRest(kid);
    }));
    EXPECT_GT(farthest, 0.5f) << "it stepped out of the father's way";
    EXPECT_LE(Flat(Pos(kid), Vec3(0, 0, 0)), 0.2f + 1e-3f) << "and went back to its place";
}

TEST_F(AvoidanceTest, AnAgentWhoseSpotIsTakenWaitsBesideItUntilItIsFree) {
    NavMeshAgent* sitter = Walker(Vec3(0, 0, 0), "sitter");
    NavMeshAgent* walker = Walker(Vec3(0, 0, -8), "walker");
    world.Advance(1);
    ASSERT_TRUE(walker->SetDestination(Vec3(0, 0, 0)));
    float gap = 0.0f;
    ASSERT_TRUE(RunWatching({walker, sitter}, [&] { return AtRest(walker); }, gap));
    EXPECT_GE(gap, -kOverlapTolerance);
    // The radii add up to 1 m and 0.2 m is allowed on top. Together with the gap check this puts
    // the walker between 0.95 and 1.2 m from the sitter.
    EXPECT_LE(Flat(Pos(walker), Pos(sitter)), 1.0f + 0.2f) << "as close as it can get";
    EXPECT_EQ(Pos(sitter), Vec3(0, 0, 0));
    const Vec3 waiting = Pos(walker);
    world.Advance(30);
    EXPECT_EQ(Pos(walker), waiting) << "it waits exactly still";

    // Once the spot comes free it walks on to it (a patrol waiting on its waypoint goes on).
    ASSERT_TRUE(sitter->Warp(Vec3(6, 0, 6)));
    ASSERT_TRUE(RunUntil([&] { return AtRestOrDone(walker); }));
    EXPECT_LE(Flat(Pos(walker), Vec3(0, 0, 0)), 1e-3f);
}

TEST_F(AvoidanceTest, WithAvoidanceOffAgentsWalkAsIfAlone) {
    // Walks for a fixed 480 frames instead of until arrival, so that the recorded paths have equal
    // length and can be compared point by point. New agents start from the same places each time.
    auto walk = [&](bool together, ObstacleAvoidanceType aType, ObstacleAvoidanceType bType,
                    std::vector<Vec3>& aPath, std::vector<Vec3>& bPath) {
        NavMeshAgent* a = Walker(Vec3(0, 0, -8), "a");
        NavMeshAgent* b = together ? Walker(Vec3(0, 0, 8), "b") : nullptr;
        a->obstacleAvoidanceType = aType;
        if (b) b->obstacleAvoidanceType = bType;
        world.Advance(1);
        a->SetDestination(Vec3(0, 0, 8));
        if (b) b->SetDestination(Vec3(0, 0, -8));
        for (int i = 0; i < 60 * 8; ++i) {
            world.Advance(1);
            aPath.push_back(Pos(a));
            if (b) bPath.push_back(Pos(b));
        }
        Destroy(a->gameObject());
        if (b) Destroy(b->gameObject());
        world.Advance(1);
    };
    const auto off = ObstacleAvoidanceType::NoObstacleAvoidance;
    const auto on = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    std::vector<Vec3> alone, unused, aPath, bPath;
    walk(false, on, on, alone, unused);
    walk(true, off, off, aPath, bPath);
    // Exact equality over the whole path: with avoidance off, the other agent may not change even
    // the last digit.
    EXPECT_EQ(aPath, alone) << "two agents without avoidance walk through each other as before";

    // One opted out: it walks on as if alone, and the other keeps clear of it.
    aPath.clear();
    bPath.clear();
    walk(true, off, on, aPath, bPath);
    EXPECT_EQ(aPath, alone);
    float gap = Mathf::Infinity;
    // The 1 m taken off is the two radii of 0.5, which turns the distance between centres into a
    // gap.
    for (size_t i = 0; i < aPath.size(); ++i) gap = std::min(gap, Flat(aPath[i], bPath[i]) - 1.0f);
    EXPECT_GE(gap, -kOverlapTolerance);
}

TEST_F(AvoidanceTest, AgentsOnAnotherFloorAreNotInTheWay) {
    // A deck 4.5 m up over the floor's middle; one agent walks under it, one over it.
    Ground(Vec3(0, 4.0f, 0), Vec3(4, 1, 10));
    // The fixture has already baked the bare floor, so the deck only becomes walkable with this
    // second bake.
    BakeOk();
    NavMeshAgent* below = Walker(Vec3(0, 0, -8), "below");
    NavMeshAgent* above = Walker(Vec3(0, 4.5f, 4), "above");
    world.Advance(1);
    // Makes sure that the upper agent really stands on the deck. On the floor below it would be a
    // true obstacle and the test would mean something else.
    ASSERT_NEAR(Pos(above).y, 4.5f, 1e-3f);
    std::vector<Vec3> path;
    below->SetDestination(Vec3(0, 0, 8));
    above->SetDestination(Vec3(0, 4.5f, -4));
    ASSERT_TRUE(RunUntil([&] {
        path.push_back(Pos(below));
        return AtRestOrDone(below) && AtRestOrDone(above);
    }));
    // Seen from above the two cross on the line x 0, so any sidestep would show up as a change in
    // x.
    for (const Vec3& p : path) EXPECT_NEAR(p.x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace navtest
