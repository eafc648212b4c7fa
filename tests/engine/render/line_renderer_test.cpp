/*
 * Checks the geometry that LineRenderer::BuildRibbon writes into a vertex and an index vector,
 * with no drawing involved. The geometry tests set points and public fields on the fixture's line,
 * call Build, and then read v and idx. Exact counts and positions are compared with round caps
 * off, since caps add vertices of their own. The last test leaves geometry aside and checks the
 * static list of active renderers.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// gtest constructs a new fixture for each test, so no points or settings carry over. Members
// initialise in declaration order: world must stay above line, whose initialiser already creates
// an object, and world is then also destroyed after the members below it.
struct LineFixture : ::testing::Test {
    World world;
    LineRenderer* line = GameObject::Create("path")->AddComponent<LineRenderer>();
    std::vector<LineVertex> v;
    std::vector<uint32_t> idx;

    void Build() { line->BuildRibbon(v, idx); }

    void ExpectTrianglesFaceUp() const {
        ASSERT_EQ(idx.size() % 3, 0u);
        for (size_t t = 0; t < idx.size(); t += 3) {
            ASSERT_LT(idx[t + 2], v.size());
            Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            // The sign of the normal's y gives the facing: a=(0,0,0), b=(0,0,1), c=(1,0,0) yields
            // (0,1,0), which is up. Zero is accepted, so a triangle without area passes. An ASSERT
            // here leaves only this helper, and the calling test goes on.
            ASSERT_GE(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3 << " faces down";
        }
    }
};

}  // namespace

TEST_F(LineFixture, PointsAreSetAndReadBack) {
    line->SetPositionCount(3);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vec3(0.0f));
    line->SetPosition(1, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(1), Vec3(1, 2, 3));
    line->SetPositionCount(0);
    Build();
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(idx.empty());
}

TEST_F(LineFixture, FewerThanTwoDistinctPointsDrawNothing) {
    // Two points in the same place give a segment without a direction, so there is nothing to
    // offset the width from.
    line->SetPositions({{1, 0, 1}, {1, 0, 1}});
    Build();
    EXPECT_TRUE(idx.empty());
}

TEST_F(LineFixture, StraightRibbonLiesFlatWithTaperedWidthAndColour) {
    line->roundCaps = false;
    line->startWidth = 0.3f;
    line->endWidth = 0.1f;
    line->startColor = Color::Red();
    line->endColor = Color::Blue();
    line->heightOffset = 0.05f;
    // The middle point is at half the length, so it expects halfway values: width 0.2 between 0.3
    // and 0.1, and red 0.5 between 1 and 0. Three points with two vertices each make 6 vertices;
    // two segments of two triangles make 12 indices.
    line->SetPositions({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    Build();
    ASSERT_EQ(v.size(), 6u);
    ASSERT_EQ(idx.size(), 12u);
    ExpectTrianglesFaceUp();
    for (const LineVertex& lv : v) EXPECT_NEAR(lv.position.y, 0.05f, 1e-6f);
    EXPECT_NEAR(glm::length(v[0].position - v[1].position), 0.3f, 1e-5f);
    EXPECT_NEAR(glm::length(v[2].position - v[3].position), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(v[4].position - v[5].position), 0.1f, 1e-5f);
    // Across the line (X), not along it.
    EXPECT_NEAR(std::fabs(v[0].position.x - v[1].position.x), 0.3f, 1e-5f);
    EXPECT_EQ(v[0].color, Color::Red());
    EXPECT_EQ(v[5].color, Color::Blue());
    EXPECT_NEAR(v[2].color.r, 0.5f, 1e-5f);
}

TEST_F(LineFixture, CornerKeepsItsWidthWithAMitre) {
    line->roundCaps = false;
    line->startWidth = line->endWidth = 1.0f;
    line->SetPositions({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});  // a right-angle turn
    Build();
    ExpectTrianglesFaceUp();
    // The corner's two vertices sit on the diagonal, sqrt(2) x the half width from the point.
    Vec3 corner(0, line->heightOffset, 4);
    // With a half width of 0.5 the distance is 0.5 / cos(45°), about 0.707. An offset of just 0.5
    // along the diagonal would pinch the ribbon to about 0.707 of its width at the turn.
    EXPECT_NEAR(glm::length(v[2].position - corner), std::sqrt(2.0f) * 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(v[3].position - corner), std::sqrt(2.0f) * 0.5f, 1e-4f);
}

TEST_F(LineFixture, RoundCapsAddHalfDiscsFacingUp) {
    line->startWidth = line->endWidth = 0.4f;
    line->SetPositions({{0, 0, 0}, {3, 0, 0}});
    Build();
    ExpectTrianglesFaceUp();
    // The face check passes on an empty index list, but these start values would then survive the
    // loop and fail the range check. The cap radius is half the width, 0.2, so x runs from 0 - 0.2
    // to 3 + 0.2.
    float minX = 1e9f, maxX = -1e9f;
    for (const LineVertex& lv : v) {
        minX = std::min(minX, lv.position.x);
        maxX = std::max(maxX, lv.position.x);
    }
    EXPECT_NEAR(minX, -0.2f, 1e-4f);
    EXPECT_NEAR(maxX, 3.2f, 1e-4f);
}

TEST_F(LineFixture, LocalPointsFollowTheTransform) {
    line->useWorldSpace = false;
    line->roundCaps = false;
    line->transform()->SetPosition({10, 1, 0});
    line->SetPositions({{0, 0, 0}, {0, 0, 2}});
    Build();
    ASSERT_FALSE(v.empty());
    // The first two vertices lie on opposite sides of the first point, so their average cancels
    // the width and leaves the transformed point itself.
    EXPECT_NEAR((v[0].position.x + v[1].position.x) * 0.5f, 10.0f, 1e-5f);
    EXPECT_NEAR(v[0].position.y, 1.0f + line->heightOffset, 1e-5f);
}

TEST_F(LineFixture, ActiveListFollowsTheComponent) {
    auto listed = [&] {
        const auto& l = LineRenderer::active();
        return std::find(l.begin(), l.end(), line) != l.end();
    };
    EXPECT_TRUE(listed());
    // The list is read again with no frame advanced in between, so disabling has to take effect at
    // once.
    line->SetEnabled(false);
    EXPECT_FALSE(listed());
}
