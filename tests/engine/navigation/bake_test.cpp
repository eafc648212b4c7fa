// Baking: what ends up walkable, at what height, and how bad level data is reported.
#include "NavTestWorld.h"
#include "StripLevel.h"

#include "engine/core/Log.h"

#include <cmath>

namespace navtest {
namespace {

// A point counts as on the mesh only if the query finds mesh within reach of it. The small default
// keeps a point just outside the border from being credited to a polygon nearby.
bool OnMesh(Vec3 p, float reach = 0.05f) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, reach, hit);
}

TEST_F(NavTest, BakeOfFloorAndWallSucceedsAndBecomesCurrent) {
    FloorWithWall();
    NavMeshBakeResult r = BakeOk();
    EXPECT_EQ(r.sourceCount, 2);
    EXPECT_GT(r.polygonCount, 0);
    EXPECT_EQ(NavMeshSurface::current(), surface);
    EXPECT_TRUE(surface->hasNavMesh());
    EXPECT_TRUE(NavMesh::available());
    EXPECT_NE(r.message.find("polygons"), std::string::npos) << r.message;
}

TEST_F(NavTest, MeshStaysAnAgentRadiusAwayFromWallsAndEdges) {
    FloorWithWall();
    BakeOk();
    // Open floor, and the floor right beside the wall's footprint and the floor's edge.
    EXPECT_TRUE(OnMesh(Vec3(0, 0, -5)));
    // The wall's footprint grown by the agent radius ends 1 m from its centre line, so 1.3 leaves
    // 0.3 m for the border being rounded to cells; the 0.7 below lies inside it.
    EXPECT_TRUE(OnMesh(Vec3(0, 0, -1.3f)));
    EXPECT_TRUE(OnMesh(Vec3(9.1f, 0, 5)));
    // Inside the wall, within the agent radius of it, and within the radius of the floor's edge.
    EXPECT_FALSE(OnMesh(Vec3(0, 0, 0)));
    EXPECT_FALSE(OnMesh(Vec3(0, 0, -0.7f)));
    EXPECT_FALSE(OnMesh(Vec3(9.8f, 0, 5)));
    // The top of the wall is an obstacle, not ground.
    EXPECT_FALSE(OnMesh(Vec3(0, 2, 0), 0.3f));
}

TEST_F(NavTest, SampledHeightsAreTheAuthoredGround) {
    // Recast rounds heights to cells; the mesh must still sit exactly on the ground faces.
    struct Case {
        float top;
        float cellHeight;
    };
    // Apart from the first, these heights aren't whole numbers of cells: 0.05 / 0.1 is half a
    // cell, 0.37 / 0.2 is 1.85 and -2.13 / 0.15 is -14.2. A height left rounded to a cell would
    // miss the tolerance below, as 0.4 instead of 0.37 would.
    for (Case c : {Case{0.0f, 0.1f}, Case{0.05f, 0.1f}, Case{0.37f, 0.2f}, Case{-2.13f, 0.15f}}) {
        SCOPED_TRACE("top " + std::to_string(c.top) + " cellHeight " + std::to_string(c.cellHeight));
        for (Transform* t : level->transform()->children()) Destroy(t->gameObject());
        world.Advance(1);
        Ground(Vec3(0, c.top - 0.5f, 0), Vec3(10, 1, 10));
        surface->cellHeight = c.cellHeight;
        BakeOk();
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(Vec3(1.3f, c.top + 0.5f, -2.1f), 1.0f, hit));
        EXPECT_NEAR(hit.position.y, c.top, 1e-3f);
        EXPECT_NEAR(hit.position.x, 1.3f, 1e-3f);
        EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    }
}

TEST_F(NavTest, RampAndPlatformHeightsFollowTheFaces) {
    for (const LevelBox& b : StripLevelBoxes()) {
        if (b.position.z > 90 && b.position.z < 110 && b.walkable && b.position.x > 0)
            Box(NavMeshSourceKind::Walkable, b.position, b.size, b.euler);
    }
    // This floor spans z 85 to 115 with its top at 0, which gives the path below a start at z 90
    // and meets the foot of the ramp at z 94.
    Ground(Vec3(0, -0.5f, 100), Vec3(20, 1, 30));
    BakeOk();
    NavMeshHit hit;
    // The ramp rises from y 0 at z 94 to y 1 at z 100; the platform beyond is at 1.
    for (float z : {95.5f, 97.0f, 98.5f}) {
        // At z 95.5, 97 and 98.5 the expected heights are 0.25, 0.5 and 0.75. Seen from y 2 the
        // ramp is nearer than anything at floor level, so the query answers with the ramp.
        ASSERT_TRUE(NavMesh::SamplePosition(Vec3(6.5f, 2.0f, z), 2.5f, hit)) << z;
        EXPECT_NEAR(hit.position.y, (z - 94.0f) / 6.0f, 0.02f) << z;
    }
    // From y 1.5 a reach of 1 m ends at y 0.5, so the floor at 0 can't stand in for the platform.
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(6.5f, 1.5f, 104), 1.0f, hit));
    EXPECT_NEAR(hit.position.y, 1.0f, 1e-3f);
    // And a path from the floor climbs the ramp onto the platform.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, 90), Vec3(6.5f, 1, 105), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, 1.0f, 1e-3f);
}

TEST_F(NavTest, SourcesUseTheirWorldTransform) {
    // A turned, scaled parent with an offset box centre: the walkable footprint is where the
    // transforms put it, not where the local numbers alone would.
    GameObject* parent = GameObject::Create("parent", level->transform());
    parent->transform()->SetLocalPosition(Vec3(30, 0, 0));
    parent->transform()->SetLocalEulerAngles(Vec3(0, 90, 0));
    parent->transform()->SetLocalScale(Vec3(2, 1, 1));
    GameObject* go = GameObject::Create("ground", parent->transform());
    go->AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vec3(0, -0.5f, 0), Vec3(10, 1, 4));
    BakeOk();
    // World footprint: 4 m along x (local z turned), 20 m along z (local x, scaled by 2).
    EXPECT_TRUE(OnMesh(Vec3(30, 0, 9)));
    EXPECT_TRUE(OnMesh(Vec3(30, 0, -9)));
    EXPECT_TRUE(OnMesh(Vec3(31.0f, 0, 0)));
    // Without the turn and scale the footprint would be x 25 to 35 and z -2 to 2, which would
    // contain this point and leave out z 9 and -9. With them it is x 28 to 32 and z -10 to 10.
    EXPECT_FALSE(OnMesh(Vec3(33, 0, 0)));
    EXPECT_FALSE(OnMesh(Vec3(30, 0, 11)));
}

TEST_F(NavTest, InactiveOrDisabledSourcesAreLeftOut) {
    Ground(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* hidden = Ground(Vec3(20, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* disabled = Ground(Vec3(40, -0.5f, 0), Vec3(10, 1, 10));
    // A source can drop out in two ways: its whole object is switched off, or just the component.
    // The grounds are 10 m apart, so no probe can be answered by a neighbour.
    hidden->SetActive(false);
    disabled->GetComponent<NavMeshSource>()->SetEnabled(false);
    NavMeshBakeResult r = BakeOk();
    EXPECT_EQ(r.sourceCount, 1);
    EXPECT_TRUE(OnMesh(Vec3(0, 0, 0)));
    EXPECT_FALSE(OnMesh(Vec3(20, 0, 0)));
    EXPECT_FALSE(OnMesh(Vec3(40, 0, 0)));
}

TEST_F(NavTest, CollectObjectsChoosesSubtreeOrScene) {
    // It has no parent, so it lies outside the level's subtree, which is where the surface looks
    // by default.
    GameObject* elsewhere = GameObject::Create("elsewhere");
    elsewhere->AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    EXPECT_EQ(surface->Bake().status, NavMeshBakeStatus::NoSources);
    surface->collectObjects = NavMeshCollectObjects::All;
    BakeOk();
    EXPECT_TRUE(OnMesh(Vec3(0, 0, 0)));
}

TEST_F(NavTest, BadBakesReportClearlyAndLeaveNoMesh) {
    struct Case {
        const char* name;
        std::function<void(NavTest&)> setUp;
        NavMeshBakeStatus status;
        const char* says;
    };
    // The narrow ground is 0.6 m wide and loses 0.5 m on each side, so nothing is left of it. The
    // box with the bad position is dropped as a source, which is why that case ends in NoSources.
    const Case cases[] = {
        {"empty level", [](NavTest&) {}, NavMeshBakeStatus::NoSources, "no active NavMeshSource"},
        {"obstacles only", [](NavTest& t) { t.Wall(Vec3(0, 1, 0), Vec3(5, 2, 5)); },
         NavMeshBakeStatus::NothingWalkable, "Walkable"},
        {"ground narrower than the agent", [](NavTest& t) { t.Ground(Vec3(0, -0.5f, 0), Vec3(0.6f, 1, 30)); },
         NavMeshBakeStatus::NothingWalkable, "radius"},
        {"ground steeper than the slope limit",
         [](NavTest& t) { t.Ground(Vec3(0, 0, 0), Vec3(10, 0.2f, 10), Vec3(60, 0, 0)); },
         NavMeshBakeStatus::NothingWalkable, "degrees"},
        {"cell size zero",
         [](NavTest& t) {
             t.Ground(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
             t.surface->cellSize = 0;
         },
         NavMeshBakeStatus::InvalidSettings, "cellSize"},
        {"radius not a number",
         [](NavTest& t) {
             t.Ground(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
             // NaN compares false with everything, so a simple test for a negative radius would
             // let it through.
             t.surface->agentRadius = std::nanf("");
         },
         NavMeshBakeStatus::InvalidSettings, "agentRadius"},
        {"level far too large",
         [](NavTest& t) { t.Ground(Vec3(0, -0.5f, 0), Vec3(5000, 1, 5000)); }, NavMeshBakeStatus::TooLarge,
         "raise cellSize"},
        {"box with a position that is not a number",
         [](NavTest& t) { t.Ground(Vec3(std::nanf(""), 0, 0), Vec3(10, 1, 10)); }, NavMeshBakeStatus::NoSources,
         "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Transform* t : level->transform()->children()) Destroy(t->gameObject());
        world.Advance(1);
        // The cases share one surface, so the zero and NaN left by earlier ones must be undone or
        // the good bake would fail. At 0.2 m per cell the 5000 m level needs 25,000 cells a side.
        surface->cellSize = 0.2f;
        surface->agentRadius = 0.5f;
        // A good bake first, so a bad one has something to throw away.
        Ground(Vec3(100, -0.5f, 0), Vec3(10, 1, 10));
        BakeOk();
        // Removed at once, with no frame in between, so that the bad bake sees just what setUp
        // adds while the surface still holds the good mesh.
        for (Transform* t : level->transform()->children()) DestroyImmediate(t->gameObject());
        c.setUp(*this);
        const uint64_t before = Debug::LastLineNumber();
        NavMeshBakeResult r = surface->Bake();
        EXPECT_EQ(r.status, c.status) << ToString(r.status) << ": " << r.message;
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        bool logged = false;
        for (const std::string& line : Debug::LinesSince(before)) logged = logged || line.find("Level") != std::string::npos;
        EXPECT_TRUE(logged) << "the failure is logged with the surface's name";
        // A failed bake drops the earlier mesh instead of keeping it, so queries can't run on a
        // mesh that no longer matches the level.
        EXPECT_FALSE(surface->hasNavMesh());
        EXPECT_FALSE(NavMesh::available());
        EXPECT_EQ(surface->lastBake().status, c.status);
    }
}

TEST_F(NavTest, DisablingOrDestroyingTheSurfaceTakesItsMeshAway) {
    Ground(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    BakeOk();
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::available());
    EXPECT_EQ(NavMeshSurface::current(), nullptr);
    surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::available()) << "an enabled surface offers the mesh it kept";
    Destroy(level);
    world.Advance(1);
    EXPECT_FALSE(NavMesh::available());
}

TEST_F(NavTest, TheLastSurfaceBakedIsCurrent) {
    Ground(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    BakeOk();
    GameObject* other = GameObject::Create("Other");
    // A surface bakes its own subtree by default, so the second mesh covers just x 45 to 55.
    // Queries go to the current surface alone, which is why the first ground is missed until its
    // surface is baked again.
    NavMeshSurface* second = other->AddComponent<NavMeshSurface>();
    GameObject* g = GameObject::Create("ground2", other->transform());
    g->AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vec3(50, -0.5f, 0), Vec3(10, 1, 10));
    ASSERT_TRUE(second->Bake().ok());
    EXPECT_EQ(NavMeshSurface::current(), second);
    EXPECT_TRUE(OnMesh(Vec3(50, 0, 0)));
    EXPECT_FALSE(OnMesh(Vec3(0, 0, 0)));
    BakeOk();
    EXPECT_EQ(NavMeshSurface::current(), surface);
    EXPECT_TRUE(OnMesh(Vec3(0, 0, 0)));
}

TEST_F(NavTest, PathGoesAroundTheWall) {
    FloorWithWall();
    BakeOk();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(Flat(path.corners.front(), Vec3(0, 0, -5)), 0.0f, 1e-3f);
    EXPECT_NEAR(Flat(path.corners.back(), Vec3(0, 0, 5)), 0.0f, 1e-3f);
    // Around an end of the wall, keeping the agent radius from it.
    bool passedEnd = false;
    for (const Vec3& c : path.corners) {
        EXPECT_NEAR(c.y, 0.0f, 1e-3f);
        // The wall's footprint grown by the radius reaches 5.5 and 1.0; 0.05 is allowed for
        // rounding. Both conditions must hold, since a corner level with the wall is fine once it
        // is past its end.
        EXPECT_FALSE(std::fabs(c.x) < 5.45f && std::fabs(c.z) < 0.95f) << c.x << ", " << c.z;
        passedEnd = passedEnd || std::fabs(c.x) > 5.0f;
    }
    EXPECT_TRUE(passedEnd);
    // Straight line 10 m; round the end: 2 * sqrt(5.5^2 + 5^2) ~ 14.9 m at least.
    EXPECT_GT(path.length(), 14.5f);
    // Turning at the grown corners (5.5, -1) and (5.5, 1) gives 2 * sqrt(5.5^2 + 4^2) + 2 ~ 15.6
    // m, so the limit leaves little room for a needless detour.
    EXPECT_LT(path.length(), 16.0f);
}

TEST_F(NavTest, QueriesWithoutAMeshFindNothing) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0), 100.0f, hit));
    EXPECT_FALSE(hit.hit);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0), Vec3(1), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavTest, SamplePositionHonoursMaxDistance) {
    Ground(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    BakeOk();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 3, 0), 2.9f, hit));
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0, 3, 0), 3.1f, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // A negative reach finds nothing, even for a point that lies on the mesh.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 0, 0), -1.0f, hit));
}

TEST_F(NavTest, StripLevelBakesAndIsWalkableEndToEnd) {
    GameObject* strip = BuildStripLevel();
    // The surface gathers its own subtree, so the strip has to hang below the level before the
    // bake.
    strip->transform()->SetParent(level->transform());
    NavMeshBakeResult r = BakeOk();
    EXPECT_EQ(r.sourceCount, 62);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, 2), Vec3(0, 0, 298), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The slalom makes the path longer than the strip, but not wildly.
    EXPECT_GT(path.length(), 296.0f);
    EXPECT_LT(path.length(), 380.0f);
    for (const Vec3& c : path.corners) EXPECT_NEAR(c.y, 0.0f, 1e-3f);
}

TEST_F(NavTest, OtherSettingsStillGiveAWalkableMesh) {
    struct Case {
        const char* name;
        std::function<void(NavMeshSurface&)> set;
    };
    const Case cases[] = {
        {"fine cells", [](NavMeshSurface& s) { s.cellSize = 0.1f; }},
        {"coarse cells", [](NavMeshSurface& s) { s.cellSize = 0.4f; s.cellHeight = 0.25f; }},
        {"no detail sampling", [](NavMeshSurface& s) { s.detailSampleDistance = 0.0f; }},
        {"point-sized agent", [](NavMeshSurface& s) { s.agentRadius = 0.0f; }},
        {"no climbing", [](NavMeshSurface& s) { s.agentMaxClimb = 0.0f; }},
        {"no edge limit", [](NavMeshSurface& s) { s.maxEdgeLength = 0.0f; }},
    };
    FloorWithWall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh surface supplies the default values. They are copied back before a case applies
        // its change, so settings don't pile up from one case to the next; a case that changes
        // another field needs a line here too.
        NavMeshSurface defaults;
        surface->cellSize = defaults.cellSize;
        surface->cellHeight = defaults.cellHeight;
        surface->detailSampleDistance = defaults.detailSampleDistance;
        surface->agentRadius = defaults.agentRadius;
        surface->agentMaxClimb = defaults.agentMaxClimb;
        surface->maxEdgeLength = defaults.maxEdgeLength;
        c.set(*surface);
        BakeOk();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
        // Lower than the 14.5 used for the normal agent: a point-sized one can turn at the wall's
        // own corners, which gives about 2 * sqrt(5^2 + 4.5^2) + 1 ~ 14.45 m.
        EXPECT_GT(path.length(), 14.0f);
        for (const Vec3& p : path.corners) EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace navtest
