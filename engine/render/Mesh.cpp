#include "engine/render/Mesh.h"

#include "engine/core/Assert.h"

#include <array>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

std::atomic<uint64_t> nextMeshUid{1};

constexpr float kTau = 2.0f * Mathf::PI;

// A point of a profile turned about the Y axis: radius, height and the outward normal in
// the (radius, height) plane. Profiles run bottom to top along the outer side.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Surface of revolution: rings of `segments` quads between successive profile points.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = uint32_t(m.positions.size());
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            float t = kTau * float(j) / float(segments);
            float c = std::cos(t), s = std::sin(t);
            m.positions.push_back({p.r * c, p.y, p.r * s});
            m.normals.push_back(glm::normalize(Vec3(p.nr * c, p.ny, p.nr * s)));
        }
    }
    uint32_t row = uint32_t(segments + 1);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            uint32_t a = base + uint32_t(i) * row + uint32_t(j);
            uint32_t b = a + row;  // one ring up
            // A ring collapsed to a point (a pole or a tip) needs only one of the two triangles.
            if (profile[i].r > 1e-6f) m.indices.insert(m.indices.end(), {a, b, a + 1});
            if (profile[i + 1].r > 1e-6f) m.indices.insert(m.indices.end(), {b, b + 1, a + 1});
        }
    }
}

// A flat disc cap at height y facing up (+1) or down (-1).
void Cap(Mesh& m, float radius, float y, float facing, int segments) {
    uint32_t center = uint32_t(m.positions.size());
    m.positions.push_back({0.0f, y, 0.0f});
    m.normals.push_back({0.0f, facing, 0.0f});
    for (int j = 0; j <= segments; ++j) {
        float t = kTau * float(j) / float(segments);
        m.positions.push_back({radius * std::cos(t), y, radius * std::sin(t)});
        m.normals.push_back({0.0f, facing, 0.0f});
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t a = center + 1 + uint32_t(j);
        if (facing > 0) m.indices.insert(m.indices.end(), {center, a + 1, a});
        else m.indices.insert(m.indices.end(), {center, a, a + 1});
    }
}

// A flat quad with normal cross(u, v), centred at `center`, spanning +-u and +-v.
void Face(Mesh& m, Vec3 center, Vec3 u, Vec3 v) {
    Vec3 n = glm::normalize(glm::cross(u, v));
    uint32_t a = uint32_t(m.positions.size());
    for (Vec3 p : {center - u - v, center + u - v, center + u + v, center - u + v}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

std::vector<ProfilePoint> Arc(float cx, float cy, float radius, float fromDeg, float toDeg, int steps) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * Mathf::Deg2Rad;
        float c = std::cos(a), s = std::sin(a);
        out.push_back({cx + radius * c, cy + radius * s, c, s});
    }
    return out;
}

MeshRef Finish(MeshRef m) {
    m->RecalculateBounds();
    return m;
}

MeshRef MakeBox() {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const float h = 0.5f;
    Face(*m, {h, 0, 0}, {0, h, 0}, {0, 0, h});    // +X
    Face(*m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});   // -X
    Face(*m, {0, h, 0}, {0, 0, h}, {h, 0, 0});    // +Y
    Face(*m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});   // -Y
    Face(*m, {0, 0, h}, {h, 0, 0}, {0, h, 0});    // +Z
    Face(*m, {0, 0, -h}, {0, h, 0}, {h, 0, 0});   // -Z
    return Finish(m);
}

MeshRef MakeSphere(int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    Lathe(*m, Arc(0, 0, 0.5f, -90.0f, 90.0f, rings), segments);
    return Finish(m);
}

MeshRef MakeCapsule(int capRings, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    auto profile = Arc(0, -0.5f, 0.5f, -90.0f, 0.0f, capRings);
    auto top = Arc(0, 0.5f, 0.5f, 0.0f, 90.0f, capRings);
    profile.insert(profile.end(), top.begin(), top.end());
    Lathe(*m, profile, segments);
    return Finish(m);
}

MeshRef MakeCylinder(const char* name, float radius, float halfHeight, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    Lathe(*m, {{radius, -halfHeight, 1, 0}, {radius, halfHeight, 1, 0}}, segments);
    Cap(*m, radius, halfHeight, 1.0f, segments);
    Cap(*m, radius, -halfHeight, -1.0f, segments);
    return Finish(m);
}

// The visible mesh with a coarse twin for the shadow map.
MeshRef WithShadowMesh(MeshRef visible, MeshRef coarse) {
    visible->shadowMesh = std::move(coarse);
    return visible;
}

// Coarser stand-ins for when the mesh spans few pixels, finest first.
MeshRef WithLods(MeshRef visible, std::vector<Mesh::Lod> lods) {
    visible->lods = std::move(lods);
    return visible;
}

MeshRef MakeDisc(int seg) {
    // A coin: a short cylinder with bevelled edges and a raised inner face, so it catches the
    // light as it spins; built along Y, then turned to face along Z.
    auto m = std::make_shared<Mesh>();
    m->name = "Disc";
    const float r = 0.5f, h = 0.04f, bevel = 0.025f, inner = 0.37f, step = 0.04f, raise = 0.01f;
    Vec3 bevelN = glm::normalize(Vec3(1, 1, 0));
    Vec3 stepN = glm::normalize(Vec3(raise, step, 0));
    // Bottom to top along the outside: each band separate, so its normals stay crisp.
    Lathe(*m, {{inner, -h - raise, stepN.x, -stepN.y}, {inner + step, -h, stepN.x, -stepN.y}}, seg);
    Lathe(*m, {{inner + step, -h, 0, -1}, {r - bevel, -h, 0, -1}}, seg);
    Lathe(*m, {{r - bevel, -h, bevelN.x, -bevelN.y}, {r, -h + bevel, bevelN.x, -bevelN.y}}, seg);
    Lathe(*m, {{r, -h + bevel, 1, 0}, {r, h - bevel, 1, 0}}, seg);
    Lathe(*m, {{r, h - bevel, bevelN.x, bevelN.y}, {r - bevel, h, bevelN.x, bevelN.y}}, seg);
    Lathe(*m, {{r - bevel, h, 0, 1}, {inner + step, h, 0, 1}}, seg);
    Lathe(*m, {{inner + step, h, stepN.x, stepN.y}, {inner, h + raise, stepN.x, stepN.y}}, seg);
    Cap(*m, inner, h + raise, 1.0f, seg);
    Cap(*m, inner, -h - raise, -1.0f, seg);
    // (x, y, z) -> (x, -z, y): a quarter turn about X keeps the winding.
    for (Vec3& p : m->positions) p = {p.x, -p.z, p.y};
    for (Vec3& n : m->normals) n = {n.x, -n.z, n.y};
    return Finish(m);
}

MeshRef MakePlane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    Face(*m, {0, 0, 0}, {0, 0, 5}, {5, 0, 0});
    return Finish(m);
}

MeshRef MakeQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    Face(*m, {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
    return Finish(m);
}

MeshRef MakeCone() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cone";
    const float r = 0.5f, h = 1.0f;
    Vec3 n = glm::normalize(Vec3(h, r, 0));
    Lathe(*m, {{r, 0, n.x, n.y}, {0, h, n.x, n.y}}, 24);
    Cap(*m, r, 0.0f, -1.0f, 24);
    return Finish(m);
}

MeshRef MakeTorus(int segments, int tubeSteps) {
    auto m = std::make_shared<Mesh>();
    m->name = "Torus";
    const float ring = 0.4f, tube = 0.1f;
    std::vector<ProfilePoint> profile;
    // Counter-clockwise around the tube's section: up along the outside, down the inside.
    for (ProfilePoint p : Arc(ring, 0, tube, -90.0f, 270.0f, tubeSteps)) profile.push_back(p);
    Lathe(*m, profile, segments);
    return Finish(m);
}

MeshRef MakeIcosphere() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const uint32_t f[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                               {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                               {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    std::vector<Vec3> pos;
    std::vector<uint32_t> idx;
    // One subdivision: 80 facets, round enough to read as a ball, faceted enough to look made.
    for (auto& tri : f) {
        Vec3 a = glm::normalize(v[tri[0]]), b = glm::normalize(v[tri[1]]), c = glm::normalize(v[tri[2]]);
        Vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
        for (auto sub : {std::array<Vec3, 3>{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}}) {
            // Wind every facet to face outward.
            Vec3 n = glm::cross(sub[1] - sub[0], sub[2] - sub[0]);
            if (glm::dot(n, sub[0] + sub[1] + sub[2]) < 0) std::swap(sub[1], sub[2]);
            for (Vec3 p : sub) {
                idx.push_back(uint32_t(pos.size()));
                pos.push_back(p * 0.5f);
            }
        }
    }
    return Mesh::Create("Icosphere", std::move(pos), std::move(idx));
}

}  // namespace

Mesh::Mesh() : uid_(nextMeshUid.fetch_add(1)) {}

MeshRef Mesh::Create(std::string name, std::vector<Vec3> positions, std::vector<uint32_t> indices,
                     std::vector<Vec3> normals) {
    BV_ASSERT(indices.size() % 3 == 0, "a mesh's index list must hold whole triangles");
    for (uint32_t i : indices) {
        BV_ASSERT(i < positions.size(), "a mesh index points past its vertices");
        (void)i;
    }
    BV_ASSERT(normals.empty() || normals.size() == positions.size(), "a mesh needs one normal per vertex");
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->positions = std::move(positions);
    m->indices = std::move(indices);
    m->normals = std::move(normals);
    if (m->normals.empty()) m->RecalculateFlatNormals();
    m->RecalculateBounds();
    return m;
}

void Mesh::RecalculateFlatNormals() {
    std::vector<Vec3> pos;
    std::vector<Vec3> nrm;
    std::vector<uint32_t> idx;
    pos.reserve(indices.size());
    nrm.reserve(indices.size());
    idx.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
        for (Vec3 p : {a, b, c}) {
            idx.push_back(uint32_t(pos.size()));
            pos.push_back(p);
            nrm.push_back(n);
        }
    }
    positions = std::move(pos);
    normals = std::move(nrm);
    indices = std::move(idx);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::MarkChanged() {
    ++version_;
    RecalculateBounds();
}

const MeshRef& Mesh::ForPixels(const MeshRef& self, float pixelRadius) {
    const MeshRef* out = &self;
    for (const Lod& l : self->lods)
        if (pixelRadius < l.belowPixels && l.mesh) out = &l.mesh;
    return *out;
}

MeshRef Mesh::Box() { static MeshRef m = MakeBox(); return m; }
// The round primitives step down as they shrink on screen. Radii are of the bounding sphere
// (which overstates a round shape's by up to 1.7x): at each step the outline moves by under
// half a pixel, so the change cannot be seen. Segment counts stay multiples of four and ring
// counts even, so a stand-in spans the same box as the mesh it stands in for.
constexpr float kNearLod = 40.0f, kFarLod = 14.0f;

MeshRef Mesh::Sphere() {
    static MeshRef m = [] {
        return WithLods(WithShadowMesh(MakeSphere(12, 24), MakeSphere(5, 10)),
                        {{MakeSphere(8, 16), kNearLod}, {MakeSphere(6, 12), kFarLod}});
    }();
    return m;
}
MeshRef Mesh::Capsule() {
    static MeshRef m = [] {
        return WithLods(WithShadowMesh(MakeCapsule(6, 24), MakeCapsule(2, 10)),
                        {{MakeCapsule(4, 16), kNearLod}, {MakeCapsule(2, 12), kFarLod}});
    }();
    return m;
}
MeshRef Mesh::Cylinder() {
    static MeshRef m = [] {
        MeshRef coarse = MakeCylinder("Cylinder", 0.5f, 1.0f, 12);
        return WithLods(WithShadowMesh(MakeCylinder("Cylinder", 0.5f, 1.0f, 36), coarse),
                        {{MakeCylinder("Cylinder", 0.5f, 1.0f, 20), kNearLod}, {coarse, kFarLod}});
    }();
    return m;
}
MeshRef Mesh::Disc() {
    static MeshRef m = [] {
        MeshRef plain = MakeCylinder("Disc", 0.5f, 0.05f, 12);
        for (Vec3& p : plain->positions) p = {p.x, -p.z, p.y};
        for (Vec3& n : plain->normals) n = {n.x, -n.z, n.y};
        plain->RecalculateBounds();
        return WithLods(WithShadowMesh(MakeDisc(40), plain), {{MakeDisc(16), kNearLod}, {plain, kFarLod}});
    }();
    return m;
}
MeshRef Mesh::Plane() { static MeshRef m = MakePlane(); return m; }
MeshRef Mesh::Quad() { static MeshRef m = MakeQuad(); return m; }
MeshRef Mesh::Cone() { static MeshRef m = MakeCone(); return m; }
MeshRef Mesh::Torus() {
    static MeshRef m = [] {
        MeshRef coarse = MakeTorus(12, 8);
        return WithLods(WithShadowMesh(MakeTorus(36, 16), coarse), {{MakeTorus(20, 8), kNearLod}, {coarse, kFarLod}});
    }();
    return m;
}
MeshRef Mesh::Icosphere() { static MeshRef m = MakeIcosphere(); return m; }

}  // namespace engine
