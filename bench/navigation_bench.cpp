// Navigation costs on the 20 m x 300 m strip level (62 boxes), each beside the raw library
// doing the same work in the same run:
//   - bake: NavMeshSurface::Bake against Recast + Detour fed the boxes' triangles with the
//     same settings (and the classic watershed pipeline, for reference);
//   - 50 agents walking the strip, one 60 Hz frame: NavigationSystem against dtPathCorridor
//     agents steered the plain way (and dtCrowd, for reference); and with local avoidance
//     on, against dtCrowd with its obstacle avoidance (the same sampling pattern);
//   - a path query of 30 m and of 295 m down the slalom: NavMesh::CalculatePath against
//     Detour's nearest-polygon, path and straight-path queries.
// Goals: the bake under 60 ms; our layer at most 20% over the raw cost. Read the medians.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/internal/BakedNavMesh.h"  // the baked mesh, for Detour on the same polygons
#include "tests/engine/navigation/StripLevel.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

// StartOf puts agent i at z = 4 + 5.8 * i, so the last of 50 stands at z = 288.2, short of the far
// end at 296. A larger count needs a closer spacing.
constexpr int kAgents = 50;
constexpr float kDt = 1.0f / 60.0f;

// ---------------------------------------------------------------- raw Recast + Detour

struct Soup {
    // Three floats per vertex; RawBake divides the size by 3 to get the vertex count.
    std::vector<float> verts;
    // Three vertex indices per triangle, wound so that the normal points out of its box.
    std::vector<int> tris;
    // One entry per triangle, in the order of tris; Recast reads the two side by side.
    std::vector<unsigned char> areas;
};

// Each box gives 8 vertices and 12 triangles, so 62 boxes make 496 vertices and 744 triangles.
// Vertices are not shared between boxes.
Soup StripSoup() {
    // Corner numbers are bit patterns: bit 0 picks the x side, bit 1 the y side, bit 2 the z side.
    // Corner 5 (binary 101) is at +x, -y, +z. Each pair of triangles covers one face; the first
    // pair, with bit 2 clear throughout, is the -z face.
    static const int kFaces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                      {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    Soup s;
    // The y of a unit normal is the cosine of the slope, so a 45 degree limit means y of at least
    // about 0.707.
    const float minUp = std::cos(45.0f * engine::Mathf::Deg2Rad);
    for (const navtest::LevelBox& b : navtest::StripLevelBoxes()) {
        // Rotation first, then translation. The size is applied to the local corners instead, so
        // the matrix carries no scale.
        const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), b.position) * glm::mat4_cast(engine::FromEuler(b.euler));
        Vec3 c[8];
        for (int i = 0; i < 8; ++i) {
            const Vec3 local((i & 1 ? 0.5f : -0.5f) * b.size.x, (i & 2 ? 0.5f : -0.5f) * b.size.y,
                             (i & 4 ? 0.5f : -0.5f) * b.size.z);
            c[i] = Vec3(m * engine::Vec4(local, 1.0f));
        }
        const Vec3 centre(m * engine::Vec4(0, 0, 0, 1));
        // Taken before this box's corners are appended, so it is the index of its corner 0: 0 for
        // the first box, 8 for the second, 16 for the third.
        const int base = int(s.verts.size() / 3);
        for (const Vec3& v : c) s.verts.insert(s.verts.end(), {v.x, v.y, v.z});
        for (const auto& f : kFaces) {
            int i0 = f[0], i1 = f[1], i2 = f[2];
            Vec3 n = glm::cross(c[i1] - c[i0], c[i2] - c[i0]);
            // The direction from the box centre to the triangle's middle points outward. A normal
            // against it means inward winding, so two indices are swapped and n is negated to stay
            // in step with the new order; the slope test below depends on that sign.
            if (glm::dot(n, (c[i0] + c[i1] + c[i2]) / 3.0f - centre) < 0) {
                std::swap(i1, i2);
                n = -n;
            }
            s.tris.insert(s.tris.end(), {base + i0, base + i1, base + i2});
            // Faces that are too steep, face down or belong to a box not meant for walking get the
            // null area. They are still rasterized, so they stay solid and block the space they
            // fill.
            s.areas.push_back(b.walkable && glm::normalize(n).y >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
    return s;
}

// Owns both Detour objects. The query refers to the mesh, so it is freed first. A copy would free
// the same pointers twice, so the struct is passed around by unique_ptr.
struct RawMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~RawMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// The Recast sample's solo-mesh pipeline with the surface's settings.
std::unique_ptr<RawMesh> RawBake(const Soup& s, bool watershed) {
    // False turns off the context's logging and timers, which would add to the measured time.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = 0.2f;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45.0f;
    // Recast takes these limits in cells: 20 * 0.1 = 2.0 m of height, 4 * 0.1 = 0.4 m of climb,
    // and 3 * 0.2 = 0.6 m of radius, which is 0.5 m rounded up to whole cells. Changing cs or ch
    // means working them out again.
    cfg.walkableHeight = 20;
    cfg.walkableClimb = 4;
    cfg.walkableRadius = 3;
    cfg.maxEdgeLen = 60;
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells of 0.2 m by 0.2 m, or 0.04 square metres: 50 cells are 2 square
    // metres and 400 are 16.
    cfg.minRegionArea = 50;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 1.2f;
    cfg.detailSampleMaxError = 0.1f;
    const int nv = int(s.verts.size() / 3), nt = int(s.tris.size() / 3);
    rcCalcBounds(s.verts.data(), nv, cfg.bmin, cfg.bmax);
    // The bounds fit the triangles tightly. Raising the top by the 2 m walkable height leaves room
    // above the highest surface, and it has to happen before the heightfield is created from these
    // bounds.
    cfg.bmax[1] += 2.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // The areas from StripSoup already carry the slope limit, so no separate pass marks walkable
    // triangles.
    rcRasterizeTriangles(&ctx, s.verts.data(), nv, s.tris.data(), s.areas.data(), nt, *hf, cfg.walkableClimb);
    // This filter can turn spans walkable, while the next two only clear the mark. It therefore
    // runs first, so that what it adds is still checked for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Shrinks the walkable area by the agent's radius, so that a path along the mesh edge keeps
    // the body clear of walls. Regions are built from the result, so this must come before them.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // Watershed partitioning reads the distance field, so that is built first. The monotone method
    // needs none and skips that work.
    if (watershed) {
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    } else {
        rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    }
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm);
    rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
    // The detail mesh samples its heights from the compact field, so that field can be freed only
    // after this call.
    rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // A default dtQueryFilter accepts a polygon only if it shares a flag bit with the filter's
    // include mask. With flags left at 0, queries would find no polygon at all.
    for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;

    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    // Here Detour wants metres, not cells: the same agent as in cfg, with the radius before
    // rounding.
    p.walkableHeight = 2.0f;
    p.walkableRadius = 0.5f;
    p.walkableClimb = 0.4f;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    // dtCreateNavMeshData has copied what it needs into its own block, so both Recast meshes can
    // go now.
    rcFreePolyMesh(pm);
    rcFreePolyMeshDetail(dm);
    auto out = std::make_unique<RawMesh>();
    out->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh, which frees it when it is freed itself;
    // freeing data here as well would be a double free.
    out->mesh->init(data, size, DT_TILE_FREE_DATA);
    out->query = dtAllocNavMeshQuery();
    // 2048 is the size of the search's node pool. A search that runs out of nodes ends with a
    // partial path.
    out->query->init(out->mesh, 2048);
    return out;
}

void BM_BakeRawRecast(benchmark::State& state) {
    const Soup soup = StripSoup();
    // The returned mesh is a temporary, so the time includes freeing it. The soup is made once,
    // outside the timing.
    for (auto _ : state) benchmark::DoNotOptimize(RawBake(soup, false));
}
BENCHMARK(BM_BakeRawRecast)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_BakeRawRecastWatershed(benchmark::State& state) {
    const Soup soup = StripSoup();
    for (auto _ : state) benchmark::DoNotOptimize(RawBake(soup, true));
}
BENCHMARK(BM_BakeRawRecastWatershed)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The level is built once and the same surface is baked again on each pass, so object creation is
// not timed.
void BM_BakeSurface(benchmark::State& state) {
    engine::World world;
    engine::GameObject* level = navtest::BuildStripLevel();
    auto* surface = level->AddComponent<engine::NavMeshSurface>();
    for (auto _ : state) {
        engine::NavMeshBakeResult r = surface->Bake();
        if (!r.ok()) state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_BakeSurface)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// ---------------------------------------------------------------- path queries

// From the start of the strip, through the slalom: arg 0 is 30 m, arg 1 is 295 m.
Vec3 PathFrom() { return Vec3(0.0f, 0.0f, 3.0f); }
// From z = 3, the ends at 33 and 298 give the 30 m and 295 m distances.
Vec3 PathTo(int64_t which) { return Vec3(0.0f, 0.0f, which == 0 ? 33.0f : 298.0f); }

// Detour's queries doing what CalculatePath does, into buffers made once.
void RawPathQueries(benchmark::State& state, const dtNavMeshQuery* query, const dtQueryFilter& filter) {
    const Vec3 from = PathFrom(), to = PathTo(state.range(0));
    // Half extents: the search box reaches 10 m to each side of the point.
    const float ext[3] = {10, 10, 10};
    std::vector<dtPolyRef> polys(2048);
    std::vector<float> pts(2048 * 3);
    std::vector<unsigned char> flags(2048);
    std::vector<dtPolyRef> refs(2048);
    int corners = 0;
    for (auto _ : state) {
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        // Detour reads three consecutive floats from the address of x. The call also returns the
        // point moved onto the polygon, and the later queries use that one instead of the
        // original.
        query->findNearestPoly(&from.x, ext, &filter, &startRef, start);
        query->findNearestPoly(&to.x, ext, &filter, &endRef, end);
        int n = 0;
        query->findPath(startRef, endRef, start, end, &filter, polys.data(), &n, int(polys.size()));
        corners = 0;
        // findPath gives only the chain of polygons; this pulls a line through it and writes the
        // corner points, three floats each, which is why pts is three times as long as flags.
        query->findStraightPath(start, end, polys.data(), n, pts.data(), flags.data(), refs.data(), &corners,
                                int(flags.size()));
        benchmark::DoNotOptimize(pts.data());
    }
    state.counters["corners"] = corners;
}

// On the mesh the raw Recast pipeline bakes (its polygons differ from the surface's).
void BM_PathRawDetour(benchmark::State& state) {
    std::unique_ptr<RawMesh> mesh = RawBake(StripSoup(), false);
    dtQueryFilter filter;
    RawPathQueries(state, mesh->query, filter);
}
BENCHMARK(BM_PathRawDetour)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The baseline for our layer: the same queries on the very mesh the surface baked.
void BM_PathRawDetourSameMesh(benchmark::State& state) {
    engine::World world;
    engine::GameObject* level = navtest::BuildStripLevel();
    if (!level->AddComponent<engine::NavMeshSurface>()->Bake().ok()) state.SkipWithError("bake failed");
    // Asked for after the bake, which produces the mesh. The pointer is borrowed, and the level
    // stays in the world while the queries run.
    const engine::detail::BakedNavMesh* mesh = engine::detail::CurrentNavMesh();
    RawPathQueries(state, mesh->query, mesh->filter);
}
BENCHMARK(BM_PathRawDetourSameMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PathCalculatePath(benchmark::State& state) {
    engine::World world;
    engine::GameObject* level = navtest::BuildStripLevel();
    if (!level->AddComponent<engine::NavMeshSurface>()->Bake().ok()) state.SkipWithError("bake failed");
    const Vec3 from = PathFrom(), to = PathTo(state.range(0));
    // One path object serves all iterations, as the raw version reuses its buffers.
    engine::NavMeshPath path;
    for (auto _ : state) {
        if (!engine::NavMesh::CalculatePath(from, to, path)) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path.corners.data());
    }
    // The raw benchmarks report the same counter, so the two paths can be compared as well as the
    // times.
    state.counters["corners"] = double(path.corners.size());
    state.counters["metres"] = path.length();
}
BENCHMARK(BM_PathCalculatePath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// ---------------------------------------------------------------- agents

// Where agent i starts (on the ground, clear of the raised platforms) and the two ends it
// shuttles between.
Vec3 StartOf(int i) { return Vec3(i % 2 ? 2.0f : -2.0f, 0.0f, 4.0f + float(i) * 5.8f); }
// The parity of i + leg picks the end, so neighbours walk in opposite directions and each new leg
// turns an agent round. Agent 0 heads for z = 296 on leg 0 and z = 4 on leg 1; agent 1 does the
// reverse. The target's x is on the other side from the start: -2 goes to 3, and 2 goes to -3.
Vec3 EndOf(int i, int leg) {
    const bool north = (i + leg) % 2 == 0;
    return Vec3(i % 2 ? -3.0f : 3.0f, 0.0f, north ? 296.0f : 4.0f);
}

// dtPathCorridor agents doing what NavMeshAgent does with Detour each frame (corners, a
// visibility shortcut, a constrained move), steered by plain velocity seeking.
struct RawAgent {
    dtPathCorridor corridor;
    float vel[3] = {0, 0, 0};
    // Counts the ends reached so far; adding one is enough to make EndOf give the opposite end.
    int leg = 0;
};

struct RawWorld {
    // Built by the member initializer, because the constructor body already queries it.
    std::unique_ptr<RawMesh> mesh = RawBake(StripSoup(), false);
    dtQueryFilter filter;
    // Held by pointer, so a corridor, which owns its path buffer, is not moved when the vector
    // grows.
    std::vector<std::unique_ptr<RawAgent>> agents;
    // Scratch space shared by the agents: setCorridor copies the path out, so the next Plan may
    // overwrite it.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(4096);

    // Plans from the corridor's current polygon and position, so the corridor must have been reset
    // onto the mesh before the first call. The new path then starts where the agent stands.
    void Plan(RawAgent& a, int i) {
        const Vec3 end = EndOf(i, a.leg);
        const float ext[3] = {10, 10, 10};
        dtPolyRef endRef = 0;
        float endPt[3];
        mesh->query->findNearestPoly(&end.x, ext, &filter, &endRef, endPt);
        int n = 0;
        mesh->query->findPath(a.corridor.getFirstPoly(), endRef, a.corridor.getPos(), endPt, &filter, polys.data(),
                              &n, int(polys.size()));
        a.corridor.setCorridor(endPt, polys.data(), n);
    }

    RawWorld() {
        for (int i = 0; i < kAgents; ++i) {
            auto a = std::make_unique<RawAgent>();
            a->corridor.init(2048);
            const Vec3 p = StartOf(i);
            const float ext[3] = {2, 2, 2};
            dtPolyRef ref = 0;
            float pt[3];
            mesh->query->findNearestPoly(&p.x, ext, &filter, &ref, pt);
            a->corridor.reset(ref, pt);
            Plan(*a, i);
            agents.push_back(std::move(a));
        }
    }

    // One frame per agent: find the next corners, re-plan if the end is reached, otherwise shorten
    // the corridor, steer towards the first corner and move along the mesh.
    void Step() {
        for (int i = 0; i < kAgents; ++i) {
            RawAgent& a = *agents[size_t(i)];
            float cv[6 * 3];
            unsigned char cf[6];
            dtPolyRef cp[6];
            const int n = a.corridor.findCorners(cv, cf, cp, 6, mesh->query, &filter);
            const float* pos = a.corridor.getPos();
            // An agent has arrived when no corner is left, or when the only one is the end of the
            // path and lies within 1 m, ignoring height. It then spends this frame on planning and
            // does not move.
            if (n == 0 || ((cf[n - 1] & DT_STRAIGHTPATH_END) && n == 1 &&
                           std::hypot(cv[0] - pos[0], cv[2] - pos[2]) < 1.0f)) {
                ++a.leg;
                Plan(a, i);
                continue;
            }
            // cv[3] is the x of the second corner. If it can be seen within 15 m, the polygons in
            // between are cut out of the corridor.
            if (n >= 2) a.corridor.optimizePathVisibility(&cv[3], 15.0f, mesh->query, &filter);
            float dx = cv[0] - pos[0], dz = cv[2] - pos[2];
            const float len = std::hypot(dx, dz);
            // The wanted velocity is 3.5 m/s towards the first corner; taking away the current one
            // leaves the change still needed.
            dx = dx / len * 3.5f - a.vel[0];
            dz = dz / len * 3.5f - a.vel[2];
            // An acceleration of 8 m/s² allows a change of 8 / 60, about 0.133 m/s, per frame, so
            // reaching 3.5 m/s from rest takes 27 frames. A larger change keeps its direction and
            // is cut to that length.
            const float dl = std::hypot(dx, dz), maxDv = 8.0f * kDt;
            if (dl > maxDv) dx *= maxDv / dl, dz *= maxDv / dl;
            a.vel[0] += dx;
            a.vel[2] += dz;
            // pos points into the corridor, so the target is worked out before movePosition
            // changes it. The move slides along the mesh and may end short of np.
            const float np[3] = {pos[0] + a.vel[0] * kDt, pos[1], pos[2] + a.vel[2] * kDt};
            a.corridor.movePosition(np, mesh->query, &filter);
        }
    }
};

void BM_Agents50RawCorridor(benchmark::State& state) {
    RawWorld w;
    for (int i = 0; i < 60; ++i) w.Step();
    for (auto _ : state) w.Step();
}
// The cost of a frame depends on where the agents are (corridor lengths, re-plans at the
// ends), so every agent benchmark times the same 50 s of walking after a one-second start.
constexpr int kFrames = 3000;
BENCHMARK(BM_Agents50RawCorridor)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(9)->ReportAggregatesOnly(true);

void RawCrowd(benchmark::State& state, bool avoidance) {
    std::unique_ptr<RawMesh> mesh = RawBake(StripSoup(), false);
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd only borrows the mesh, so it is freed by hand at the end, before the unique_ptr
    // lets the mesh go.
    crowd->init(kAgents, 0.5f, mesh->mesh);
    // The high-quality pattern our agents sample with (7 directions, 3 rings, 3 refinements).
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 7;
    oa.adaptiveRings = 3;
    oa.adaptiveDepth = 3;
    // Slot 0 is the one that obstacleAvoidanceType selects below; the two numbers must agree.
    crowd->setObstacleAvoidanceParams(0, &oa);
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    // With a radius of 0.5 this is 6 m for neighbours, and the next line gives 15 m for shortcuts,
    // the same range RawWorld uses.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float ext[3] = {10, 10, 10};
    std::vector<int> leg(kAgents, 0);
    auto target = [&](int i) {
        const Vec3 e = EndOf(i, leg[size_t(i)]);
        dtPolyRef ref = 0;
        float pt[3];
        crowd->getNavMeshQuery()->findNearestPoly(&e.x, ext, filter, &ref, pt);
        // This only files the request; the crowd plans the path during its updates.
        crowd->requestMoveTarget(i, ref, pt);
    };
    for (int i = 0; i < kAgents; ++i) {
        const Vec3 p = StartOf(i);
        // An empty crowd fills its slots from 0 upwards, so agent i gets index i. The leg array
        // and getAgent rely on that.
        crowd->addAgent(&p.x, &params);
        target(i);
    }
    auto step = [&] {
        crowd->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            const Vec3 e = EndOf(i, leg[size_t(i)]);
            if (std::hypot(a->npos[0] - e.x, a->npos[2] - e.z) < 1.0f) {
                ++leg[size_t(i)];
                target(i);
            }
        }
    };
    for (int i = 0; i < 60; ++i) step();
    for (auto _ : state) step();
    dtFreeCrowd(crowd);
}

void BM_Agents50RawCrowd(benchmark::State& state) { RawCrowd(state, false); }
BENCHMARK(BM_Agents50RawCrowd)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Agents50RawCrowdAvoidance(benchmark::State& state) { RawCrowd(state, true); }
BENCHMARK(BM_Agents50RawCrowdAvoidance)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(9)->ReportAggregatesOnly(true);

void Agents(benchmark::State& state, engine::ObstacleAvoidanceType avoidance) {
    engine::World world;
    engine::NavigationSystem nav;
    world.AddSystem(&nav);
    engine::GameObject* level = navtest::BuildStripLevel();
    if (!level->AddComponent<engine::NavMeshSurface>()->Bake().ok()) state.SkipWithError("bake failed");
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<int> leg(kAgents, 0);
    for (int i = 0; i < kAgents; ++i) {
        engine::GameObject* go = engine::GameObject::Create("agent");
        go->transform()->SetPosition(StartOf(i));
        agents.push_back(go->AddComponent<engine::NavMeshAgent>());
        agents.back()->obstacleAvoidanceType = avoidance;
    }
    nav.UpdateAgents(kDt);
    for (int i = 0; i < kAgents; ++i) agents[size_t(i)]->SetDestination(EndOf(i, 0));
    // Calls the navigation system directly instead of running a whole world frame, so the time
    // covers the same work as the raw versions: the agents' update and the arrival check.
    auto step = [&] {
        nav.UpdateAgents(kDt);
        for (int i = 0; i < kAgents; ++i) {
            engine::NavMeshAgent* a = agents[size_t(i)];
            const Vec3 p = a->transform()->position(), e = EndOf(i, leg[size_t(i)]);
            // The leg goes up before EndOf is called, so the new destination is the opposite end.
            // Without that the agent would be sent to where it already stands.
            if (std::hypot(p.x - e.x, p.z - e.z) < 1.0f) a->SetDestination(EndOf(i, ++leg[size_t(i)]));
        }
    };
    for (int i = 0; i < 60; ++i) step();
    for (auto _ : state) step();
}

void BM_Agents50(benchmark::State& state) { Agents(state, engine::ObstacleAvoidanceType::NoObstacleAvoidance); }
BENCHMARK(BM_Agents50)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Agents50Avoidance(benchmark::State& state) {
    Agents(state, engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance);
}
BENCHMARK(BM_Agents50Avoidance)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
