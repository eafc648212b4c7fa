// Image fill amounts and the geometry of horizontal, vertical and radial fills and sprites.
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace engine;
using namespace engine::uigeom;

namespace {
// Builds Image objects without a canvas or window, turns them into convex pieces with the uigeom
// functions and measures the result. The checks rest on summed area, on the lowest and highest
// corner of the pieces and on convexity, so they depend little on how a shape is split up. The
// shared rect spans x -50..150 and y -25..75 with y pointing up, an area of 20000.
const Rect kRect{-50, -25, 200, 100};  // pivot-relative pixels, as the renderer passes them

// Pieces are summed one by one, so an overlap between them shows up as too large an area.
float TotalArea(const std::vector<Piece>& pieces) {
    float a = 0;
    for (const Piece& p : pieces) a += Area(p.points);
    return a;
}

// Starts far above the coordinates used here, so the first point replaces it. With no pieces the
// start value 1e9 comes back, not zero.
Vec2 Min(const std::vector<Piece>& pieces) {
    Vec2 m(1e9f);
    for (const Piece& p : pieces)
        for (Vec2 v : p.points) m = glm::min(m, v);
    return m;
}
Vec2 Max(const std::vector<Piece>& pieces) {
    Vec2 m(-1e9f);
    for (const Piece& p : pieces)
        for (Vec2 v : p.points) m = glm::max(m, v);
    return m;
}

// Takes the cross product of the two edges at each corner: positive is a left turn, so a
// counter-clockwise polygon passes and a clockwise one fails. Edges (1, 0) then (0, 1) give 1. The
// tolerance lets nearly straight corners through, and points on one line pass too, so area needs
// its own check.
bool Convex(const Polygon& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        const Vec2 u = b - a, v = c - b;
        if (u.x * v.y - u.y * v.x < -1e-3f) return false;
    }
    return true;
}

// Images are scene objects (not copyable); the geometry only needs their settings.
std::unique_ptr<Image> Filled(FillMethod m, FillOrigin o, float amount, Sprite s = Sprite::Solid) {
    auto img = std::make_unique<Image>();
    img->sprite = s;
    img->type = ImageType::Filled;
    img->fillMethod = m;
    img->fillOrigin = o;
    img->SetFillAmount(amount);
    return img;
}
}  // namespace

TEST(ImageFill, AmountIsClampedToZeroOne) {
    struct Case {
        float in, out;
    };
    // NaN has its own row because comparisons with it are false, so a clamp built from comparisons
    // can let it through; it must come out as empty.
    const Case cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {INFINITY, 1.0f}};
    for (const Case& c : cases) {
        Image img;
        img.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << "input " << c.in;
    }
    // A bar drained step by step never goes below empty.
    Image bar;
    // Seven steps take off 1.4, more than a full bar holds, so the last ones run into the clamp.
    for (int i = 0; i < 7; ++i) bar.SetFillAmount(bar.fillAmount() - 0.2f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
}

TEST(ImageFill, HorizontalAndVerticalCutTheShapeFromTheirOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Vec2 min, max;
    };
    // The cut runs along one axis: 0.25 of width 200 is 50, giving x -50..0 from the left and
    // 100..150 from the right; 0.1 of height 100 is 10, giving y 65..75 from the top.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-50, -25}, {0, 75}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {100, -25}, {150, 75}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {-50, -25}, {150, 25}},
        {FillMethod::Vertical, FillOrigin::Top, 0.1f, {-50, 65}, {150, 75}},
    };
    for (const Case& c : cases) {
        const auto img = Filled(c.method, c.origin, c.amount);
        const auto pieces = ImagePieces(*img, kRect, 1.0f);
        ASSERT_FALSE(pieces.empty());
        EXPECT_NEAR(TotalArea(pieces), 200 * 100 * c.amount, 0.5f);
        const Vec2 mn = Min(pieces), mx = Max(pieces);
        EXPECT_NEAR(mn.x, c.min.x, 1e-3f);
        EXPECT_NEAR(mn.y, c.min.y, 1e-3f);
        EXPECT_NEAR(mx.x, c.max.x, 1e-3f);
        EXPECT_NEAR(mx.y, c.max.y, 1e-3f);
    }
}

TEST(ImageFill, EmptyAndFullFills) {
    EXPECT_TRUE(ImagePieces(*Filled(FillMethod::Horizontal, FillOrigin::Left, 0.0f), kRect, 1).empty());
    EXPECT_TRUE(ImagePieces(*Filled(FillMethod::Radial360, FillOrigin::Top, 0.0f), kRect, 1).empty());
    EXPECT_NEAR(TotalArea(ImagePieces(*Filled(FillMethod::Radial360, FillOrigin::Top, 1.0f), kRect, 1)), 20000, 0.5f);
    Image simple;  // Simple images ignore the fill amount
    // As a Filled image this would leave 2000 of the 20000.
    simple.SetFillAmount(0.1f);
    EXPECT_NEAR(TotalArea(ImagePieces(simple, kRect, 1)), 20000, 0.5f);
}

TEST(ImageFill, RadialSweepsClockwiseFromTheTop) {
    const Rect square{-50, -50, 100, 100};
    // A quarter from the top, clockwise: the upper-right quadrant exactly.
    auto q = ImagePieces(*Filled(FillMethod::Radial360, FillOrigin::Top, 0.25f), square, 1);
    EXPECT_NEAR(TotalArea(q), 2500, 0.5f);
    // With an area of 2500, a lower corner at (0, 0) leaves only the 50 by 50 upper-right
    // quadrant.
    EXPECT_NEAR(Min(q).x, 0, 1e-3f);
    EXPECT_NEAR(Min(q).y, 0, 1e-3f);
    // Counter-clockwise: the upper-left quadrant.
    auto ccw = Filled(FillMethod::Radial360, FillOrigin::Top, 0.25f);
    ccw->fillClockwise = false;
    q = ImagePieces(*ccw, square, 1);
    EXPECT_NEAR(Max(q).x, 0, 1e-3f);
    EXPECT_NEAR(Min(q).y, 0, 1e-3f);
    // Over half: the pieces stay convex and the area follows the amount on a square...
    for (float f : {0.1f, 0.33f, 0.5f, 0.75f, 0.9f}) {
        auto pieces = ImagePieces(*Filled(FillMethod::Radial360, FillOrigin::Left, f), square, 1);
        for (const Piece& p : pieces) EXPECT_TRUE(Convex(p.points)) << f;
        // The sweep goes by angle, and on a square the area follows it at these quarter steps but
        // not in general: 0.1 is 36 degrees, a triangle of 50 * 50 * tan(36) / 2, about 908 and
        // not 1000.
        if (f == 0.5f || f == 0.75f) {
            EXPECT_NEAR(TotalArea(pieces), 10000 * f, 0.5f);
        }
    }
    // ...and exactly on a circle.
    for (float f : {0.125f, 0.4f, 0.65f, 0.9f}) {
        const auto disc = Filled(FillMethod::Radial360, FillOrigin::Top, f, Sprite::Circle);
        // The circle is a polygon a little smaller than a true disc, so the share is taken of its
        // own full area.
        const float full = TotalArea(ImagePieces(*Filled(FillMethod::Radial360, FillOrigin::Top, 1.0f, Sprite::Circle), square, 1));
        EXPECT_NEAR(TotalArea(ImagePieces(*disc, square, 1)) / full, f, 0.01f);
    }
}

TEST(ImageGeometryShapes, RoundedRectsCirclesAndIconsAreConvexPiecesInsideTheirRect) {
    EXPECT_NEAR(Area(RoundedRect(kRect, 0, 4)), 20000, 1e-2f);
    // A radius larger than half the height is clamped to a pill.
    const Polygon pill = RoundedRect(kRect, 500, 8);
    // The radius is cut to half the height, 50: a 100 by 100 middle and two half discs, about
    // 17854. Straight chords fall short of the arcs, which the wide tolerance allows for.
    EXPECT_NEAR(Area(pill), 100 * 100 + 3.14159f * 50 * 50, 60.0f);
    EXPECT_TRUE(Convex(pill));
    for (Sprite s : {Sprite::Solid, Sprite::RoundedRect, Sprite::Circle, Sprite::Coin, Sprite::Lock, Sprite::Star,
                     Sprite::Check, Sprite::Heart, Sprite::Play, Sprite::Gear, Sprite::Cross}) {
        Image img;
        img.sprite = s;
        img.cornerRadius = 20;
        const auto pieces = SpritePieces(img, kRect, 1.0f);
        ASSERT_FALSE(pieces.empty()) << int(s);
        for (const Piece& p : pieces) {
            EXPECT_GT(Area(p.points), 0.0f) << int(s);
            EXPECT_TRUE(Convex(p.points)) << int(s);
        }
        // Icons keep a square centred in the rect; shapes fill it.
        const Vec2 mn = Min(pieces), mx = Max(pieces);
        EXPECT_GE(mn.x, kRect.x - 0.5f);
        EXPECT_GE(mn.y, kRect.y - 0.5f);
        EXPECT_LE(mx.x, kRect.x + kRect.width + 0.5f);
        EXPECT_LE(mx.y, kRect.y + kRect.height + 0.5f);
    }
}

TEST(ImageGeometryShapes, OffsetGrowsAConvexPolygon) {
    const Polygon sq = RoundedRect({0, 0, 10, 10}, 0, 0);
    // Each side moves by the distance, so 10 becomes 12 when grown and 8 when shrunk.
    EXPECT_NEAR(Area(Offset(sq, 1)), 144, 1e-3f);
    EXPECT_NEAR(Area(Offset(sq, -1)), 64, 1e-3f);
    // The half plane is a point and a normal, and the side the normal points to is kept: nothing
    // lies beyond x = 20, while x from 5 to 10 leaves 5 by 10.
    EXPECT_TRUE(ClipHalfPlane(sq, {20, 0}, {1, 0}).empty());
    EXPECT_NEAR(Area(ClipHalfPlane(sq, {5, 0}, {1, 0})), 50, 1e-3f);
}

// Where a texture lands in the image's rect, and the shape it is shown in.
TEST(ImageTexture, FitsTheTexturesAspectAndTakesTheSpritesShape) {
    struct Case {
        const char* what;
        bool preserveAspect;
        Vec2 textureSize;
        Rect expect;
    };
    // The scale is the smaller of the two axis ratios: for 400 by 100 it is min(200 / 400, 100 /
    // 100) = 0.5, so 200 by 50, with the spare 50 split above and below. A size of 0 has no ratio,
    // so the rect is used whole.
    const Case cases[] = {
        {"a square texture in a wide rect: centred, full height", true, {64, 64}, {0, -25, 100, 100}},
        {"a tall texture: narrower still", true, {50, 100}, {25, -25, 50, 100}},
        {"a wide texture: full width, centred vertically", true, {400, 100}, {-50, 0, 200, 50}},
        {"stretched when the aspect is not kept", false, {64, 64}, kRect},
        {"no size known: the whole rect", true, {0, 0}, kRect},
    };
    for (const Case& c : cases) {
        Image img;
        img.preserveAspect = c.preserveAspect;
        const Rect r = TextureRect(img, kRect, c.textureSize);
        EXPECT_NEAR(r.x, c.expect.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.y, c.expect.y, 1e-3f) << c.what;
        EXPECT_NEAR(r.width, c.expect.width, 1e-3f) << c.what;
        EXPECT_NEAR(r.height, c.expect.height, 1e-3f) << c.what;
    }

    Image img;
    img.cornerRadius = 10;
    const std::vector<Piece> rounded = TexturePieces(img, kRect, {64, 64}, 1.0f);
    ASSERT_EQ(rounded.size(), 1u);
    EXPECT_LT(TotalArea(rounded), 100.0f * 100.0f) << "rounded corners cut the square";
    // Four 10 by 10 corners bound the loss; arcs of radius 10 take about 86 in all.
    EXPECT_GT(TotalArea(rounded), 100.0f * 100.0f - 4 * 100.0f) << "only the corners";
    img.sprite = Sprite::Circle;
    EXPECT_NEAR(TotalArea(TexturePieces(img, kRect, {64, 64}, 1.0f)), Mathf::PI * 50 * 50, 60.0f) << "a disc";
    img.sprite = Sprite::Star;
    EXPECT_NEAR(TotalArea(TexturePieces(img, kRect, {64, 64}, 1.0f)), 100.0f * 100.0f, 1.0f) << "an icon shows the plain rect";
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0.5f);
    // The sprite is still the star, so the plain 100 by 100 square is what gets halved.
    EXPECT_NEAR(TotalArea(TexturePieces(img, kRect, {64, 64}, 1.0f)), 50.0f * 100.0f, 1.0f) << "cut to the fill";
}
