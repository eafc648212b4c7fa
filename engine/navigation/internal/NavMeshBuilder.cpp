/*
 * Bakes boxes into a Detour navigation mesh by way of a Recast heightfield, then joins separate
 * pieces of ground with links. BuildNavMesh drives everything: settings and boxes are checked
 * first, each box is filled into the grid, and the grid is filtered, shrunk by the agent radius,
 * split into regions, outlined and turned into polygons plus a detail mesh. While boxes are
 * filled, the walkable faces are also collected in a GroundFace list, which later pulls vertex
 * heights back from the rounded grid to the real surface. The mesh is made once without links,
 * because link ends are found by searching that mesh, and made again from the same polygons when
 * at least one link lands on it. Failures come back as a status and message with no mesh; a bad
 * box or link only adds a warning.
 */
#include "engine/navigation/internal/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::detail {

namespace {

// Above this the heightfield alone would take more memory than a phone level deserves.
constexpr long long kMaxCells = 8'000'000;

// Recast reports its own failures through the context; keep the last one for the message.
class BuildContext final : public rcContext {
public:
    // Logging stays on because doLog depends on it; Recast's stage timers are switched off as
    // nothing here reads them.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Each error replaces the one before. The length is floored at 0 because a negative int
        // turned into size_t would become a huge count.
        if (category == RC_LOG_ERROR) lastError.assign(msg, size_t(std::max(0, len)));
    }
};

// Recast objects must go back through their matching rcFree call, not delete. These deleters let
// unique_ptr do that on every early return of BuildNavMesh.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A walkable face as it was authored, to put the mesh back on the real ground afterwards.
struct GroundFace {
    // The y member of each Vec2 holds world z. Corners run round the outline in order, since
    // InsideOutline treats neighbouring entries as edges.
    Vec2 outline[4];  // xz, convex
    int count = 0;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float d = 0.0f;  // plane: dot(normal, p) = d

    // Solves the plane equation for y. The division needs normal.y above 0, which holds because
    // only faces within the slope limit (at most 89.9 degrees) are stored, and upright boxes keep
    // the default straight-up normal.
    float HeightAt(float x, float z) const { return (d - normal.x * x - normal.z * z) / normal.y; }
};

// A box reduced to a centre and three half axes, with rotation and scale already in the axes, so
// later steps need no matrix.
struct PreparedBox {
    bool walkable = true;
    bool upright = true;  // turned about the vertical only: filled column by column
    Vec3 c{0.0f}, ax{0.0f}, ay{0.0f}, az{0.0f};  // centre and half axes, world space
};

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Formats up to four numbers. Every conversion in `format` must take a double; arguments beyond
// those the format uses are ignored, and text past 255 characters is cut off.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Returns the first problem found, or an empty string when all settings are usable. The ranges
// also protect later arithmetic: cell sizes stay above 0 because they are divisors, and the slope
// stays below 90 degrees so that its cosine is positive.
std::string CheckSettings(const NavBuildSettings& s) {
    // The finite test is needed because a NaN compares false with both limits and would otherwise
    // pass.
    auto bad = [](float v, float lo, float hi) { return !std::isfinite(v) || v < lo || v > hi; };
    if (bad(s.cellSize, 0.01f, 10.0f)) return Fmt("cellSize %g is out of range; use 0.01 to 10 m (0.2 is usual)", s.cellSize);
    if (bad(s.cellHeight, 0.01f, 10.0f)) return Fmt("cellHeight %g is out of range; use 0.01 to 10 m (0.1 is usual)", s.cellHeight);
    if (bad(s.agentRadius, 0.0f, 50.0f)) return Fmt("agentRadius %g is out of range; use 0 to 50 m", s.agentRadius);
    if (bad(s.agentHeight, 0.01f, 100.0f)) return Fmt("agentHeight %g is out of range; use 0.01 to 100 m", s.agentHeight);
    if (bad(s.agentMaxClimb, 0.0f, 100.0f)) return Fmt("agentMaxClimb %g is out of range; use 0 to 100 m", s.agentMaxClimb);
    if (bad(s.agentMaxSlope, 0.0f, 89.9f)) return Fmt("agentMaxSlope %g is out of range; use 0 to 89.9 degrees", s.agentMaxSlope);
    if (bad(s.minRegionArea, 0.0f, 1e6f) || bad(s.mergeRegionArea, 0.0f, 1e6f)) return "region areas must be 0 or more square metres";
    if (bad(s.maxEdgeLength, 0.0f, 1e4f)) return Fmt("maxEdgeLength %g is out of range; use 0 (no limit) to 10000 m", s.maxEdgeLength);
    if (bad(s.maxSimplificationError, 0.1f, 100.0f)) return "maxSimplificationError must be 0.1 to 100 cells";
    if (bad(s.detailSampleDistance, 0.0f, 1000.0f) || bad(s.detailSampleMaxError, 0.0f, 1000.0f))
        return "detail sample settings must be 0 or more";
    return {};
}

// Moves a box to world space. The centre is transformed with w = 1 so it picks up the translation,
// the half axes with w = 0 so they get only rotation and scale.
PreparedBox Prepare(const NavBoxSource& src) {
    PreparedBox b;
    b.walkable = src.walkable;
    const Mat4& m = src.localToWorld;
    b.c = Vec3(m * Vec4(src.center, 1.0f));
    b.ax = Vec3(m * Vec4(src.size.x * 0.5f, 0, 0, 0));
    b.ay = Vec3(m * Vec4(0, src.size.y * 0.5f, 0, 0));
    b.az = Vec3(m * Vec4(0, 0, src.size.z * 0.5f, 0));
    // The tolerance is relative to the axis length, so small and large boxes are judged alike. An
    // axis of zero length counts as flat.
    auto flat = [](Vec3 v) { return std::fabs(v.y) <= 1e-4f * glm::length(v); };
    const float ly = glm::length(b.ay);
    // A box of no height has no direction to test, so it counts as vertical and can still take the
    // cheap column fill.
    const bool vertical = ly == 0.0f || std::fabs(b.ay.x) + std::fabs(b.ay.z) <= 1e-4f * ly;
    b.upright = vertical && flat(b.ax) && flat(b.az);
    return b;
}

// The bits of the index choose the signs: bit 0 for ax, bit 1 for ay, bit 2 for az. Corner 5
// (binary 101) is therefore c + ax - ay + az. The face table in RasterizeTiltedBox depends on this
// numbering.
void Corners(const PreparedBox& b, Vec3 out[8]) {
    for (int i = 0; i < 8; ++i) {
        out[i] = b.c + ((i & 1) ? b.ax : -b.ax) + ((i & 2) ? b.ay : -b.ay) + ((i & 4) ? b.az : -b.az);
    }
}

// x extent of the convex outline inside the band zLo..zHi; false when they do not meet.
bool RowSpan(const Vec2* poly, int n, float zLo, float zHi, float& xMin, float& xMax) {
    // The range starts inside out, so if nothing touches the band xMin stays above xMax and the
    // final test returns false.
    xMin = std::numeric_limits<float>::max();
    xMax = -xMin;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        if (a.y >= zLo && a.y <= zHi) {
            xMin = std::min(xMin, a.x);
            xMax = std::max(xMax, a.x);
        }
        // Edges may cross the band with neither end inside it, so the crossings with both band
        // limits count too. For an edge from (0, 0) to (4, 2) and a limit at z = 1, x = 0 + 1 / 2
        // * 4 = 2.
        for (float zc : {zLo, zHi}) {
            // The strict sign test means the ends lie on opposite sides, so b.y - a.y cannot be 0
            // below. An end exactly on the limit was already taken by the vertex test.
            if ((a.y - zc) * (b.y - zc) < 0.0f) {
                float x = a.x + (zc - a.y) / (b.y - a.y) * (b.x - a.x);
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
        }
    }
    return xMin <= xMax;
}

// An upright box is a solid column over every cell its outline touches, which is what the
// triangle rasteriser would find at many times the cost (the ground boxes of a level cover
// most of the grid, and each of their faces would be clipped against every cell).
bool FillUprightBox(rcContext& ctx, rcHeightfield& hf, const PreparedBox& b, int climb) {
    const float cs = hf.cs, ch = hf.ch;
    // A negative size or mirrored scale can point ay downwards; the absolute value keeps yLo below
    // yHi.
    const float yLo = b.c.y - std::fabs(b.ay.y), yHi = b.c.y + std::fabs(b.ay.y);
    // Bottom rounds down and top rounds up, so the span covers the whole box. With ch = 0.1, a box
    // from 0.25 to 0.55 above bmin fills layers 2 to 6.
    int sMin = int(std::floor((yLo - hf.bmin[1]) / ch));
    int sMax = int(std::ceil((yHi - hf.bmin[1]) / ch));
    sMin = std::clamp(sMin, 0, RC_SPAN_MAX_HEIGHT - 1);
    // A box of no height still gets a span one layer thick. Capping sMin one below the maximum
    // leaves room for that.
    sMax = std::clamp(std::max(sMax, sMin + 1), 1, RC_SPAN_MAX_HEIGHT);
    const unsigned char area = b.walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;

    Vec2 poly[4];
    // The corners go round the outline in order, as RowSpan needs.
    const Vec3 p[4] = {b.c + b.ax + b.az, b.c + b.ax - b.az, b.c - b.ax - b.az, b.c - b.ax + b.az};
    float zMin = p[0].z, zMax = p[0].z;
    for (int i = 0; i < 4; ++i) {
        poly[i] = Vec2(p[i].x, p[i].z);
        zMin = std::min(zMin, p[i].z);
        zMax = std::max(zMax, p[i].z);
    }
    int r0 = int(std::floor((zMin - hf.bmin[2]) / cs));
    // The last row is the ceiling less one, so a box ending exactly on a cell border does not
    // spill into the next row: with cs = 0.5, z from 0 to 1 gives rows 0 and 1.
    int r1 = int(std::ceil((zMax - hf.bmin[2]) / cs)) - 1;
    // An outline with no depth lying on a cell border would give r1 = r0 - 1 and vanish; it gets
    // one row instead. This comes before the clamp to the grid, which may still leave the range
    // empty.
    if (r1 < r0) r1 = r0;
    r0 = std::max(r0, 0);
    r1 = std::min(r1, hf.height - 1);
    for (int r = r0; r <= r1; ++r) {
        const float z0 = hf.bmin[2] + float(r) * cs;
        float xMin, xMax;
        if (!RowSpan(poly, 4, z0, z0 + cs, xMin, xMax)) continue;
        int c0 = int(std::floor((xMin - hf.bmin[0]) / cs));
        int c1 = int(std::ceil((xMax - hf.bmin[0]) / cs)) - 1;
        if (c1 < c0) c1 = c0;
        c0 = std::max(c0, 0);
        c1 = std::min(c1, hf.width - 1);
        for (int x = c0; x <= c1; ++x) {
            // rcAddSpan merges the span with those it overlaps in the column. `climb` is how close
            // two tops must be for the merged span to keep the walkable mark of either. False
            // means Recast ran out of memory.
            if (!rcAddSpan(&ctx, hf, x, r, (unsigned short)sMin, (unsigned short)sMax, area, climb)) return false;
        }
    }
    return true;
}

// Tilted boxes (ramps) go through the triangle rasteriser, each face walkable when the box is
// walkable and the face is no steeper than the surface allows.
bool RasterizeTiltedBox(rcContext& ctx, rcHeightfield& hf, const PreparedBox& b, float maxSlope, int climb,
                        std::vector<GroundFace>& ground) {
    // Two triangles for each side of the box, as indices into Corners. Their winding need not be
    // consistent, since the loop below turns each one outwards.
    static const int kFaces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                      {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    Vec3 corners[8];
    Corners(b, corners);
    float verts[24];
    for (int i = 0; i < 8; ++i) {
        verts[i * 3 + 0] = corners[i].x;
        verts[i * 3 + 1] = corners[i].y;
        verts[i * 3 + 2] = corners[i].z;
    }
    int tris[36];
    unsigned char areas[12];
    // A face is within the slope limit when the upward part of its unit normal is at least the
    // cosine of the limit: for 45 degrees, about 0.707. Undersides have a negative n.y and so
    // never qualify.
    const float minUp = std::cos(maxSlope * Mathf::Deg2Rad);
    int count = 0;
    for (const auto& f : kFaces) {
        int i0 = f[0], i1 = f[1], i2 = f[2];
        Vec3 n = glm::cross(corners[i1] - corners[i0], corners[i2] - corners[i0]);
        const float len = glm::length(n);
        if (!(len > 1e-12f)) continue;  // a flat box has faces of no area
        const Vec3 centroid = (corners[i0] + corners[i1] + corners[i2]) / 3.0f;
        // The direction from the box centre to the face tells which way is out. That works for
        // mirrored boxes too, where a fixed winding would be reversed.
        if (glm::dot(n, centroid - b.c) < 0.0f) {  // Recast wants faces wound to point outwards
            std::swap(i1, i2);
            n = -n;
        }
        n /= len;
        const bool walk = b.walkable && n.y >= minUp;
        // Kept triangles are packed by `count`, so skipped ones leave no gaps in the arrays handed
        // to Recast.
        tris[count * 3 + 0] = i0;
        tris[count * 3 + 1] = i1;
        tris[count * 3 + 2] = i2;
        areas[count] = walk ? RC_WALKABLE_AREA : RC_NULL_AREA;
        ++count;
        if (walk) {
            GroundFace g;
            g.outline[0] = Vec2(corners[i0].x, corners[i0].z);
            g.outline[1] = Vec2(corners[i1].x, corners[i1].z);
            g.outline[2] = Vec2(corners[i2].x, corners[i2].z);
            g.count = 3;
            g.normal = n;
            g.d = glm::dot(n, corners[i0]);
            ground.push_back(g);
        }
    }
    // A box with no face of any area adds nothing, which is not a failure of the bake.
    if (count == 0) return true;
    return rcRasterizeTriangles(&ctx, verts, 8, tris, areas, count, hf, climb);
}

// Tests a point against a convex outline, letting it lie up to `margin` beyond an edge. On a unit
// square, a point 0.1 past one side passes with a margin of 0.2 and fails with 0.05.
bool InsideOutline(const GroundFace& g, float x, float z, float margin) {
    // Either winding: the point is inside when it is on the same side of every edge.
    float minPos = std::numeric_limits<float>::max(), minNeg = minPos;
    for (int i = 0; i < g.count; ++i) {
        const Vec2 a = g.outline[i], b = g.outline[(i + 1) % g.count];
        const Vec2 e = b - a;
        const float len = glm::length(e);
        // Coincident corners give an edge with no direction; dividing by its length would spoil
        // the distances, so it is left out.
        if (len < 1e-6f) continue;
        const float side = (e.x * (z - a.y) - e.y * (x - a.x)) / len;  // signed distance
        minPos = std::min(minPos, side);
        minNeg = std::min(minNeg, -side);
    }
    return minPos >= -margin || minNeg >= -margin;
}

// Recast rounds heights up to the next cell height, and lifts the detail mesh by one more
// cell: agents would float up to two cells above the ground. Each vertex is put back onto the
// authored walkable face it came from: the face under it whose height is nearest to the
// vertex's height less the typical lift (half a cell for polygon vertices, one and a half for
// detail vertices).
float OnGround(const std::vector<GroundFace>& ground, float x, float y, float z, float lift, float cs, float ch) {
    // Starting from y and 0.75 of a cell height leaves a vertex untouched when no face fits, and
    // stops it dropping to another floor. With ch = 0.1 and lift 0.05, a vertex at 2.08 over a
    // face at 2.0 has an error of 0.03, within 0.075, and moves to 2.0.
    float best = y, bestErr = 0.75f * ch;
    for (const GroundFace& g : ground) {
        // One cell of slack, because grid rounding can put a vertex slightly outside the face it
        // came from.
        if (!InsideOutline(g, x, z, cs)) continue;
        const float h = g.HeightAt(x, z);
        const float err = std::fabs((y - h) - lift);
        if (err <= bestErr) {
            bestErr = err;
            best = h;
        }
    }
    return best;
}

// Changes the detail mesh in place, so it must run before MakeMesh hands these vertices to Detour.
void PutDetailOnGround(rcPolyMeshDetail& dm, const std::vector<GroundFace>& ground, float cs, float ch) {
    for (int i = 0; i < dm.nverts; ++i) {
        float* v = &dm.verts[i * 3];
        v[1] = OnGround(ground, v[0], v[1], v[2], 1.5f * ch, cs, ch);
    }
}

// What MakeMesh reads. The pointers are borrowed and must outlive each call. The link arrays run
// in parallel: six floats per link in linkVerts (start, then end) and one entry in each of the
// others.
struct MeshInputs {
    const rcPolyMesh* pm = nullptr;
    const std::vector<GroundFace>* ground = nullptr;
    const rcPolyMeshDetail* dm = nullptr;
    const NavBuildSettings* settings = nullptr;
    std::vector<float> linkVerts;
    std::vector<float> linkRads;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
};

// Packs the polygons, the detail mesh and any links into Detour tile data and loads it. On failure
// it returns null and sets `error`. The inputs are left unchanged, which lets BuildNavMesh call it
// a second time with links added.
std::unique_ptr<BakedNavMesh> MakeMesh(const MeshInputs& in, std::string& error) {
    const rcPolyMesh& pm = *in.pm;
    const rcPolyMeshDetail& dm = *in.dm;
    // Zeroed first, so the fields not set here, and the link fields when there are no links, are 0
    // or null.
    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    const int links = int(in.linkRads.size());
    if (links > 0) {
        p.offMeshConVerts = in.linkVerts.data();
        p.offMeshConRad = in.linkRads.data();
        p.offMeshConFlags = in.linkFlags.data();
        p.offMeshConAreas = in.linkAreas.data();
        p.offMeshConDir = in.linkDirs.data();
        p.offMeshConUserID = in.linkIds.data();
        p.offMeshConCount = links;
    }
    // Detour takes these three in metres, unlike the cell counts in rcConfig.
    p.walkableHeight = in.settings->agentHeight;
    p.walkableRadius = in.settings->agentRadius;
    p.walkableClimb = in.settings->agentMaxClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = pm.cs;
    p.ch = pm.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        // Detour indexes vertices with 16 bits and refuses 0xffff or more, so that case gets a
        // message naming the setting that helps.
        error = pm.nverts >= 0xffff ? "the level has too many vertices for one mesh; raise cellSize"
                                    : "Detour refused the polygon mesh";
        return nullptr;
    }
    // Detour keeps the polygon vertices from the coarse mesh (the detail mesh stores only the
    // vertices it adds): put those on the ground too, in the tile data, before it is loaded.
    float* tileVerts = reinterpret_cast<float*>(data + dtAlign4(int(sizeof(dtMeshHeader))));
    // Only the polygon vertices are moved. Link end points follow them in the same array and
    // already hold the positions found on the mesh.
    for (int i = 0; i < pm.nverts; ++i) {
        float* v = &tileVerts[i * 3];
        v[1] = OnGround(*in.ground, v[0], v[1], v[2], 0.5f * pm.ch, pm.cs, pm.ch);
    }
    auto mesh = std::make_unique<BakedNavMesh>();
    // The bytes are copied after the height correction, so tileData holds the same corrected mesh
    // that Init loads.
    mesh->tileData.assign(data, data + size);
    // The search node pool grows with the mesh but never goes below 2048: 3000 polygons and 10
    // links give 3074.
    mesh->maxNodes = std::max(2048, pm.npolys + links + 64);
    if (!mesh->Init(data, size, mesh->maxNodes)) {
        error = "Detour could not load the mesh data (out of memory?)";
        return nullptr;
    }
    mesh->polygonCount = pm.npolys;
    mesh->agentRadius = in.settings->agentRadius;
    mesh->agentHeight = in.settings->agentHeight;
    mesh->agentClimb = in.settings->agentMaxClimb;
    return mesh;
}

}  // namespace

// Runs the bake from start to end. `out.mesh` is set only at the very end, together with Success;
// every earlier return leaves it null.
NavBuildOutput BuildNavMesh(const NavBuildSettings& s, const std::vector<NavBoxSource>& boxes,
                            const std::vector<NavLinkSource>& links) {
    NavBuildOutput out;
    if (std::string bad = CheckSettings(s); !bad.empty()) {
        out.status = NavMeshBakeStatus::InvalidSettings;
        out.message = bad;
        return out;
    }

    std::vector<PreparedBox> prepared;
    prepared.reserve(boxes.size());
    bool anyWalkable = false;
    // The bounds start inside out, so the first corner replaces both ends.
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    for (size_t i = 0; i < boxes.size(); ++i) {
        PreparedBox b = Prepare(boxes[i]);
        Vec3 corners[8];
        Corners(b, corners);
        bool finite = true;
        // One bad coordinate drops the whole box before it reaches the bounds, where an infinite
        // or NaN value would ruin the grid size for every other box.
        for (const Vec3& c : corners) finite = finite && Finite(c);
        if (!finite) {
            out.warnings.push_back("a box has a position, rotation or size that is not a number; it was left out");
            continue;
        }
        for (const Vec3& c : corners) {
            rcVmin(bmin, &c.x);
            rcVmax(bmax, &c.x);
        }
        anyWalkable = anyWalkable || b.walkable;
        prepared.push_back(b);
    }
    if (prepared.empty()) {
        out.status = NavMeshBakeStatus::NoSources;
        out.message = "no usable geometry to bake: every box has a position, rotation or size that is not a number";
        return out;
    }
    if (!anyWalkable) {
        out.status = NavMeshBakeStatus::NothingWalkable;
        out.message = "every source is an obstacle; mark the ground boxes Walkable";
        return out;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest ground
    // Counted in double before Recast turns the size into ints, so an enormous level is refused
    // rather than overflowing. A level of 100 x 50 m at 0.2 m cells counts as 501 x 251, or
    // 125,751 cells.
    const double cellsX = std::ceil(double(bmax[0] - bmin[0]) / cfg.cs) + 1.0;
    const double cellsZ = std::ceil(double(bmax[2] - bmin[2]) / cfg.cs) + 1.0;
    const double layers = double(cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
    if (cellsX * cellsZ > double(kMaxCells)) {
        out.status = NavMeshBakeStatus::TooLarge;
        out.message = Fmt("the level is %.0f x %.0f m, %.1f million cells at cellSize %g", bmax[0] - bmin[0],
                          bmax[2] - bmin[2], cellsX * cellsZ / 1e6, cfg.cs) +
                      "; raise cellSize or make the level smaller (the limit is 8 million cells)";
        return out;
    }
    // Recast stores span heights in a limited number of bits, and FillUprightBox would clamp
    // anything above that, flattening the top of the level.
    if (layers >= double(RC_SPAN_MAX_HEIGHT)) {
        out.status = NavMeshBakeStatus::TooLarge;
        out.message = Fmt("the level is %.0f m tall, too many layers at cellHeight %g; raise cellHeight",
                          cfg.bmax[1] - cfg.bmin[1], cfg.ch);
        return out;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // rcCalcGridSize rounds to the nearest cell, so a level narrower than half a cell would get a
    // grid of width 0.
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never promises more than the
    // agent can do. A radius of 0.5 m at 0.2 m cells becomes 3 cells; a climb of 0.45 m at 0.1 m
    // becomes 4.
    cfg.walkableHeight = std::max(1, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Square metres become cell counts: 2 square metres at a cell size of 0.5 is 2 / 0.25 = 8
    // cells.
    cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Detour refuses polygons with more vertices than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Recast crashes on a sample distance of 0 ("no sampling"); a distance wider than any
    // level gives the same mesh.
    cfg.detailSampleDist = cfg.cs * (s.detailSampleDistance < 0.9f ? 1e5f : s.detailSampleDistance);
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    BuildContext ctx;
    // Fills in the failure and moves `out` into the result, so a call must be returned at once and
    // `out` not touched afterwards.
    auto failed = [&](const char* stage) {
        out.status = NavMeshBakeStatus::Failed;
        out.message = std::string(stage) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError) +
                      " (out of memory, or a level too large for these settings)";
        return std::move(out);
    };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("creating the heightfield");

    std::vector<GroundFace> ground;
    for (const PreparedBox& b : prepared) {
        if (b.upright) {
            if (!FillUprightBox(ctx, *hf, b, cfg.walkableClimb)) return failed("filling the heightfield");
            if (b.walkable) {
                GroundFace g;
                const Vec3 p[4] = {b.c + b.ax + b.az, b.c + b.ax - b.az, b.c - b.ax - b.az, b.c - b.ax + b.az};
                for (int i = 0; i < 4; ++i) g.outline[i] = Vec2(p[i].x, p[i].z);
                g.count = 4;
                // The normal keeps its default of straight up, so d is simply the height of the
                // top: a centre at 1 with a half height of 0.5 gives 1.5.
                g.d = b.c.y + std::fabs(b.ay.y);
                ground.push_back(g);
            }
        } else if (!RasterizeTiltedBox(ctx, *hf, b, s.agentMaxSlope, cfg.walkableClimb, ground)) {
            return failed("rasterising a tilted box");
        }
    }

    // The order matters: the first filter can make a low obstacle walkable again when it is within
    // climbing height of the ground beside it, while the next two only take walkable spans away
    // and must judge the result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return failed("compacting the heightfield");
    // Released as soon as the compact form exists, to keep peak memory down; `cset` and `chf` are
    // dropped early for the same reason.
    hf.reset();
    // Must come before the regions are built, so that they cover only places where the agent's
    // centre can stand. A radius of 0 cells has nothing to remove.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return failed("shrinking the walkable area by the agent radius");
    // Monotone partitioning: several times cheaper than watershed regions on a long strip, at
    // the price of longer, thinner polygons, which the funnel (straight path) does not mind.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("partitioning the walkable area");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return failed("tracing the walkable outlines");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pm(rcAllocPolyMesh());
    if (!pm || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm)) return failed("building polygons");
    cset.reset();
    if (pm->npolys == 0) {
        out.status = NavMeshBakeStatus::NothingWalkable;
        out.message = Fmt("no ground is wide enough for an agent of radius %g m and height %g m, or no slope "
                          "is gentler than %g degrees",
                          s.agentRadius, s.agentHeight, s.agentMaxSlope);
        return out;
    }
    // Detour's default filter rejects polygons whose flags are 0.
    for (int i = 0; i < pm->npolys; ++i) {
        pm->flags[i] = kNavFlagWalk;
        pm->areas[i] = kNavAreaGround;
    }

    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dm(rcAllocPolyMeshDetail());
    if (!dm || !rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm))
        return failed("building the detail mesh");
    chf.reset();
    PutDetailOnGround(*dm, ground, cfg.cs, cfg.ch);

    MeshInputs in;
    in.pm = pm.get();
    in.dm = dm.get();
    in.ground = &ground;
    in.settings = &s;
    std::string error;
    // This first mesh has no links yet. It is the one searched for link ends below, and the final
    // one if no link is usable.
    std::unique_ptr<BakedNavMesh> mesh = MakeMesh(in, error);
    if (!mesh) {
        out.status = NavMeshBakeStatus::Failed;
        out.message = error;
        return out;
    }

    if (!links.empty()) {
        // Link ends are placed by eye at the edge of the ground; the walkable area stops an
        // agent radius short of that edge, so the ends are moved onto the mesh first.
        const float reach = std::max(1.0f, 2.0f * s.agentRadius);
        const Vec3 ext(reach, std::max(s.agentHeight, 1.0f), reach);
        std::vector<float> costs;
        std::vector<BakedLink> baked;
        for (const NavLinkSource& l : links) {
            dtPolyRef a = 0, b = 0;
            Vec3 pa, pb;
            const bool okA = Finite(l.start) && mesh->FindNearest(l.start, ext, a, pa);
            const bool okB = Finite(l.end) && mesh->FindNearest(l.end, ext, b, pb);
            if (!okA || !okB) {
                // When both ends miss, the start is the one reported.
                const Vec3 p = okA ? l.end : l.start;
                out.warnings.push_back("OffMeshLink '" + l.name + "': its " + (okA ? "end" : "start") +
                                       Fmt(" point (%.2f, %.2f, %.2f) is more than %.1f m from the walkable "
                                           "ground; move it onto the ground it connects",
                                           p.x, p.y, p.z, reach));
                continue;
            }
            // The cost is kept at 0.01 or more, and a value that is not finite counts as 1.
            float cost = std::isfinite(l.cost) ? std::max(l.cost, 0.01f) : 1.0f;
            auto it = std::find(costs.begin(), costs.end(), cost);
            int area;
            if (it != costs.end()) {
                // Detour keeps costs per area, not per link, so links of equal cost share an area,
                // numbered from 1 by position in `costs`. Costs of 1, 3 and 1 give areas 1, 2 and
                // 1.
                area = int(it - costs.begin()) + 1;
            } else if (costs.size() < 62) {
                costs.push_back(cost);
                area = int(costs.size());
            } else {  // Detour has 63 areas: share the closest cost
                area = 1;
                for (size_t k = 1; k < costs.size(); ++k) {
                    // Slot k belongs to area k + 1, hence the shifts by one. The strict comparison
                    // keeps the earlier area on a tie.
                    if (std::fabs(costs[k] - cost) < std::fabs(costs[size_t(area - 1)] - cost)) area = int(k) + 1;
                }
                out.warnings.push_back("OffMeshLink '" + l.name +
                                       "': more than 62 different link costs; it shares the closest one");
            }
            const float v[6] = {pa.x, pa.y, pa.z, pb.x, pb.y, pb.z};
            in.linkVerts.insert(in.linkVerts.end(), v, v + 6);
            in.linkRads.push_back(std::max(cfg.cs, 0.05f));
            in.linkFlags.push_back(l.carried ? (unsigned short)(kNavFlagWalk | kNavFlagCarried) : kNavFlagWalk);
            in.linkAreas.push_back((unsigned char)area);
            in.linkDirs.push_back(l.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
            // The id is the link's index in `baked`, which becomes mesh->links. Skipped links take
            // no index, so ids and list stay in step.
            in.linkIds.push_back((unsigned int)baked.size());
            baked.push_back({pa, pb, l.biDirectional});
        }
        if (!baked.empty()) {
            // Detour stores links inside the tile data, so adding them means making the mesh
            // again; the new one replaces the mesh that was searched.
            mesh = MakeMesh(in, error);
            if (!mesh) {
                out.status = NavMeshBakeStatus::Failed;
                out.message = error;
                return out;
            }
            // The costs belong to the mesh's own filter, so they can be set only after the
            // rebuild. Area k + 1 gets costs[k], matching the numbering used for the links.
            for (size_t k = 0; k < costs.size(); ++k) mesh->filter.setAreaCost(int(k) + 1, costs[k]);
            mesh->SyncFilters();
            mesh->links = std::move(baked);
        }
    }

    mesh->generation = NextNavMeshGeneration();
    out.status = NavMeshBakeStatus::Success;
    out.polygonCount = pm->npolys;
    // Counts the links that were baked, not those passed in. It is read before the mesh is moved
    // into `out`, after which `mesh` is null.
    out.linkCount = int(mesh->links.size());
    out.mesh = std::move(mesh);
    return out;
}

}  // namespace engine::detail
