#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// One row of the table below. make is a function rather than a finished mesh, so building happens
// inside the running test and not while the table is initialised. name serves twice: it must equal
// the mesh's own name, and it becomes the test's suffix.
struct PrimitiveCase {
    const char* name;
    std::function<MeshRef()> make;
    Vec3 size;     // bounding box size, by the documented conventions
    bool convex;   // every face looks away from the centre
};

// Torus is not convex because the faces around its hole look towards the centre. Plane and Quad
// are flat: the offset from centre to face is at right angles to the normal, so the outward check
// would tell nothing about them. A new primitive needs a row here to be covered.
const PrimitiveCase kPrimitives[] = {
    {"Box", Mesh::Box, {1, 1, 1}, true},
    {"Sphere", Mesh::Sphere, {1, 1, 1}, true},
    {"Capsule", Mesh::Capsule, {1, 2, 1}, true},
    {"Cylinder", Mesh::Cylinder, {1, 2, 1}, true},
    {"Disc", Mesh::Disc, {1, 1, 0.1f}, true},
    {"Plane", Mesh::Plane, {10, 0, 10}, false},
    {"Quad", Mesh::Quad, {1, 1, 0}, false},
    {"Cone", Mesh::Cone, {1, 1, 1}, true},
    {"Torus", Mesh::Torus, {1, 0.2f, 1}, false},
    {"Icosphere", Mesh::Icosphere, {1, 1, 1}, true},
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

}  // namespace

TEST_P(Primitive, DataIsWellFormed) {
    MeshRef m = GetParam().make();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, GetParam().name);
    ASSERT_GT(m->triangleCount(), 0);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST_P(Primitive, BoundsMatchTheDocumentedSize) {
    MeshRef m = GetParam().make();
    Vec3 size = m->bounds().size();
    // Curved shapes are built from flat pieces that may stop slightly short of the ideal surface,
    // and the 0.02 margin leaves room for that.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], GetParam().size[k], 0.02f) << "axis " << k;
}

TEST_P(Primitive, FacesAgreeWithNormalsAndLookOutward) {
    MeshRef m = GetParam().make();
    Vec3 center = m->bounds().center;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        uint32_t i0 = m->indices[t], i1 = m->indices[t + 1], i2 = m->indices[t + 2];
        Vec3 a = m->positions[i0], b = m->positions[i1], c = m->positions[i2];
        Vec3 face = glm::cross(b - a, c - a);
        // Must come before the normalize below: a triangle without area has a zero cross product,
        // and dividing by its length would give NaN.
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
        face = glm::normalize(face);
        // The winding (counter-clockwise seen from outside) matches the shading normals.
        Vec3 avg = m->normals[i0] + m->normals[i1] + m->normals[i2];
        // Only the sign matters, so the three normals are summed and not divided or normalised.
        ASSERT_GT(glm::dot(face, avg), 0.0f) << "triangle " << t / 3 << " is wound against its normals";
        if (GetParam().convex) {
            Vec3 mid = (a + b + c) / 3.0f;
            // The small negative limit absorbs rounding on faces that are nearly edge-on to the
            // centre.
            ASSERT_GT(glm::dot(face, mid - center), -1e-5f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

// gtest builds test names from this suffix, so row names must be unique and use only letters,
// digits and underscores. The parameterised test further down is included as well, because gtest
// expands the suite after all tests have registered.
INSTANTIATE_TEST_SUITE_P(All, Primitive, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

// Far away, a round primitive is drawn from coarser stand-ins: each keeps the shape's size and
// outward faces, and has fewer triangles than the one before it.
TEST_P(Primitive, StandInsKeepTheShapeWithFewerTriangles) {
    MeshRef m = GetParam().make();
    int triangles = m->triangleCount();
    float threshold = 1e30f;
    for (const Mesh::Lod& lod : m->lods) {
        ASSERT_TRUE(lod.mesh);
        EXPECT_EQ(lod.mesh->name, m->name);
        EXPECT_LT(lod.mesh->triangleCount(), triangles);
        EXPECT_LT(lod.belowPixels, threshold) << "stand-ins run finest first";
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(lod.mesh->bounds().size()[k], m->bounds().size()[k], 0.02f);
        for (size_t t = 0; t < lod.mesh->indices.size(); t += 3) {
            const Vec3 a = lod.mesh->positions[lod.mesh->indices[t]], b = lod.mesh->positions[lod.mesh->indices[t + 1]],
                       c = lod.mesh->positions[lod.mesh->indices[t + 2]];
            const Vec3 face = glm::cross(b - a, c - a);
            if (GetParam().convex) {
                // The face vector is not normalised here, so the value scales with the triangle's
                // area, but its sign still shows the direction.
                ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - m->bounds().center), -1e-5f);
            }
        }
        triangles = lod.mesh->triangleCount();
        threshold = lod.belowPixels;
    }
}

TEST(Mesh, TheStandInDrawnFollowsTheSizeOnScreen) {
    const MeshRef sphere = Mesh::Sphere();
    ASSERT_EQ(sphere->lods.size(), 2u);
    EXPECT_EQ(Mesh::ForPixels(sphere, 500.0f), sphere);
    EXPECT_EQ(Mesh::ForPixels(sphere, sphere->lods[0].belowPixels - 1.0f), sphere->lods[0].mesh);
    EXPECT_EQ(Mesh::ForPixels(sphere, sphere->lods[1].belowPixels - 1.0f), sphere->lods[1].mesh);
    EXPECT_EQ(Mesh::ForPixels(sphere, 0.0f), sphere->lods[1].mesh);
    EXPECT_EQ(Mesh::ForPixels(Mesh::Box(), 0.0f), Mesh::Box()) << "a mesh without stand-ins is always itself";
}

TEST(Mesh, PrimitivesAreCachedSharedAssets) {
    EXPECT_EQ(Mesh::Box(), Mesh::Box());
    EXPECT_NE(Mesh::Box()->uid(), Mesh::Sphere()->uid());
}

TEST(Mesh, PlaneAndQuadFaceTheDocumentedWay) {
    for (const Vec3& n : Mesh::Plane()->normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    for (const Vec3& n : Mesh::Quad()->normals) EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    // The coin's faces look along Z.
    float maxZ = 0;
    // The rim's normals point sideways with no z part, so the largest z comes from a flat face.
    for (const Vec3& n : Mesh::Disc()->normals) maxZ = std::max(maxZ, n.z);
    EXPECT_NEAR(maxZ, 1.0f, 1e-6f);
}

TEST(Mesh, CreateComputesFlatNormalsWhenNoneAreGiven) {
    // The four points are shared by two triangles, but a flat normal belongs to a face, so each
    // corner gets its own vertex: 2 x 3 = 6. Both triangles lie in one plane with normal (0,1,-1)
    // before scaling, which is why one expected value fits all six.
    MeshRef m = Mesh::Create("ramp", {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}}, {0, 1, 2, 2, 1, 3});
    ASSERT_EQ(m->vertexCount(), 6);  // split per face
    Vec3 expected = glm::normalize(glm::cross(Vec3(0, 1, 1), Vec3(1, 0, 0)));
    for (const Vec3& n : m->normals) EXPECT_NEAR(glm::dot(n, expected), 1.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().max().z, 1.0f, 1e-6f);
}

TEST(Mesh, MarkChangedBumpsVersionAndBounds) {
    MeshRef m = Mesh::Create("tri", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
    uint64_t v = m->version();
    m->positions[1].x = 5.0f;
    // The line above writes straight into the array, so the mesh has to be told. Version and
    // bounds are read after this call, with the largest x going from 1 to 5.
    m->MarkChanged();
    EXPECT_GT(m->version(), v);
    EXPECT_NEAR(m->bounds().max().x, 5.0f, 1e-6f);
}
