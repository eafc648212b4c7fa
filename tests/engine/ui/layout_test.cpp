// Canvas scaling, anchoring and the transform-position convention at several screen sizes.
#include "UiFixture.h"

#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace uitest;

namespace {

// Places rects in canvas units on a 720 by 1280 reference, runs layout and compares the result in
// screen pixels, with y pointing up. Layout multiplies units by the canvas scale and keeps two
// positions in step: anchoredPosition in units and the transform's world position in pixels.
// Several tests write one of them, advance the world and read the other. A case here pairs a
// screen size with the scale expected for it.
struct ScreenCase {
    int w, h;
    float scale;  // expected canvas scale (expand: min of the axis ratios)
};

// The UiWorld fixture with a screen size as parameter; gtest builds a fresh one for each case, so
// panels do not carry over.
class LayoutAtScreenSize : public UiWorld, public ::testing::WithParamInterface<ScreenCase> {};

}  // namespace

TEST_P(LayoutAtScreenSize, CornersStayInCornersAndStretchedPanelsFill) {
    const ScreenCase c = GetParam();
    Screen::SetSize(c.w, c.h);
    const float W = float(c.w), H = float(c.h), s = c.scale;

    auto* tl = ui::MakePanel(root(), "TL", ui::Place::TopLeft({20, -30}, {100, 50}), Color::White())->GetComponent<RectTransform>();
    auto* tr = ui::MakePanel(root(), "TR", ui::Place::TopRight({-20, -30}, {100, 50}), Color::White())->GetComponent<RectTransform>();
    auto* bl = ui::MakePanel(root(), "BL", ui::Place::BottomLeft({20, 30}, {100, 50}), Color::White())->GetComponent<RectTransform>();
    auto* br = ui::MakePanel(root(), "BR", ui::Place::BottomRight({-20, 30}, {100, 50}), Color::White())->GetComponent<RectTransform>();
    // The arguments are left, right, bottom and top insets, as the expected rect shows: x 10, y
    // 30, width less 30, height less 70.
    auto* fill = ui::MakePanel(root(), "Fill", ui::Place::Fill(10, 20, 30, 40), Color::White())->GetComponent<RectTransform>();
    auto* topBar = ui::MakePanel(root(), "TopBar", ui::Place::Top({0, 0}, {0, 140}).StretchX(), Color::White())->GetComponent<RectTransform>();
    auto* centre = ui::MakeText(fill->transform(), "Centre", "hi", ui::Place::Center({0, 0}, {200, 80}))->GetComponent<RectTransform>();

    UISystem::Layout();
    // Asserted first because the expected rects below are built from s.
    ASSERT_NEAR(UISystem::Canvases().at(0)->scaleFactor(), s, 1e-4f);

    // The inset is measured to the panel's own top-left corner: 30 down plus 50 of height puts the
    // lower edge 80 units below the top.
    ExpectRectNear(tl->ScreenRect(), {20 * s, H - 80 * s, 100 * s, 50 * s});
    ExpectRectNear(tr->ScreenRect(), {W - 120 * s, H - 80 * s, 100 * s, 50 * s});
    ExpectRectNear(bl->ScreenRect(), {20 * s, 30 * s, 100 * s, 50 * s});
    ExpectRectNear(br->ScreenRect(), {W - 120 * s, 30 * s, 100 * s, 50 * s});
    ExpectRectNear(fill->ScreenRect(), {10 * s, 30 * s, W - 30 * s, H - 70 * s});
    ExpectRectNear(topBar->ScreenRect(), {0, H - 140 * s, W, 140 * s});
    // A centred child of the stretched panel sits in the panel's middle.
    const Rect fr = fill->ScreenRect();
    ExpectNear(centre->ScreenRect().center(), fr.center());
    EXPECT_NEAR(centre->ScreenRect().width, 200 * s, kEps);

    // The convention: the transform's world position is the pivot's screen position.
    ExpectNear(Vec2(tl->transform()->position()), {20 * s, H - 30 * s});
    ExpectNear(Vec2(br->transform()->position()), {W - 20 * s, 30 * s});
    ExpectNear(Vec2(centre->transform()->position()), fr.center());
}

// The smaller axis ratio wins: 1280x720 gives min(1280 / 720, 720 / 1280) = 0.5625, limited by
// height, and 600x1400 gives min(0.833, 1.094), limited by width. The lambda names each case by
// its size, such as 720x1280.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtScreenSize,
                         ::testing::Values(ScreenCase{720, 1280, 1.0f}, ScreenCase{1080, 1920, 1.5f},
                                           ScreenCase{1280, 720, 720.0f / 1280.0f}, ScreenCase{600, 1400, 600.0f / 720.0f}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST(CanvasScale, MatchWidthOrHeightBlendsInLogSpace) {
    World world;
    auto* c = ui::MakeCanvas()->GetComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    // At 0 only the width ratio counts, 1440 / 720 = 2; at 1 only the height ratio, 1280 / 1280 =
    // 1.
    c->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(c->ComputeScale({1440, 1280}), 2.0f, 1e-5f);
    c->matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(c->ComputeScale({1440, 1280}), 1.0f, 1e-5f);
    // Blending logarithms gives sqrt(2 * 0.5) = 1, where a plain average of the ratios would give
    // 1.25.
    c->matchWidthOrHeight = 0.5f;
    // Twice the width and half the height cancel out.
    EXPECT_NEAR(c->ComputeScale({1440, 640}), 1.0f, 1e-5f);
}

TEST_F(UiWorld, MovingTheTransformUpdatesTheAnchoredPositionAndBack) {
    auto* rt = ui::MakePanel(root(), "P", ui::Place::TopLeft({40, -60}, {100, 100}), Color::White())->GetComponent<RectTransform>();
    world.Advance(1);
    ExpectNear(Vec2(rt->transform()->position()), {40, 1220});

    // A tween (or game code) moves the object in pixels: layout adopts it.
    rt->transform()->SetPosition({300, 700, 0});
    world.Advance(1);
    // The anchor is the top-left corner at (0, 1280), so y 700 becomes -580.
    ExpectNear(rt->anchoredPosition, {300, 700 - 1280});
    ExpectNear(Vec2(rt->transform()->position()), {300, 700});

    // And the other way: game code anchors it, the transform follows.
    rt->anchoredPosition = {-150 + 360, 500 - 640};
    world.Advance(1);
    ExpectNear(Vec2(rt->transform()->position()), {210, 1140});

    // When both happen in one frame the anchored position wins.
    rt->transform()->SetPosition({10, 10, 0});
    rt->anchoredPosition = {100, -100};
    world.Advance(1);
    ExpectNear(Vec2(rt->transform()->position()), {100, 1180});
}

TEST_F(UiWorld, PixelPositionsSurviveACanvasScaleChangeAsAnchoredPositions) {
    auto* rt = ui::MakePanel(root(), "P", ui::Place::BottomLeft({100, 100}, {50, 50}), Color::White())->GetComponent<RectTransform>();
    world.Advance(1);
    // The scale goes from 1 to 1.5. Were the old pixel position 100 taken for a move, the anchored
    // position would become 100 / 1.5, about 66.7, and the panel would drift off its place.
    Screen::SetSize(1080, 1920);
    world.Advance(1);
    // A resize is not a move: the anchored position stays and the pixels scale.
    ExpectNear(rt->anchoredPosition, {100, 100});
    ExpectNear(Vec2(rt->transform()->position()), {150, 150});
}

TEST_F(UiWorld, ChildrenFollowAParentMovedByATween) {
    auto* parent = ui::MakePanel(root(), "Parent", ui::Place::Center({0, 0}, {300, 300}), Color::White());
    auto* child = ui::MakePanel(parent->transform(), "Child", ui::Place::TopLeft({10, -10}, {50, 50}), Color::White())
                      ->GetComponent<RectTransform>();
    world.Advance(1);
    // The child hangs 10 units in from the parent's top-left corner, which is at (210, 790).
    ExpectNear(Vec2(child->transform()->position()), {360 - 150 + 10, 640 + 150 - 10});
    parent->transform()->SetPosition({200, 300, 0});
    world.Advance(1);
    // The child's pixels change only because its parent moved, which must not be adopted as a move
    // of its own.
    ExpectNear(child->anchoredPosition, {10, -10});
    ExpectNear(Vec2(child->transform()->position()), {200 - 150 + 10, 300 + 150 - 10});
}

TEST_F(UiWorld, InstantiatingAtAScreenPointUnderTheCanvasShowsItThere) {
    auto coin = MakeTemplate("coin2d", [](Transform* parent) {
        auto* img = ui::MakeIcon(parent, "coin2d", Sprite::Coin, ui::Place::Center({0, 0}, {60, 60}));
        return img->gameObject();
    });
    world.Advance(1);
    // Makes the scale 1.5, so a mix-up of units and pixels in the spawn position would show; at
    // scale 1 the two are equal.
    Screen::SetSize(1080, 1920);
    world.Advance(1);
    GameObject* go = Instantiate(coin, Vec3(812.5f, 433.0f, 0.0f), QuatIdentity(), root());
    ASSERT_NE(go, nullptr);
    world.Advance(2);
    auto* rt = go->GetComponent<RectTransform>();
    ExpectNear(Vec2(go->transform()->position()), {812.5f, 433.0f});
    ExpectNear(rt->ScreenRect().center(), {812.5f, 433.0f});
    EXPECT_NEAR(rt->ScreenRect().width, 90.0f, kEps);  // 60 units at scale 1.5
}

TEST_F(UiWorld, TransformScaleAndRotationShapeTheScreenRect) {
    auto* rt = ui::MakePanel(root(), "P", ui::Place::Center({0, 0}, {200, 100}), Color::White())->GetComponent<RectTransform>();
    world.Advance(1);
    rt->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    world.Advance(1);
    ExpectRectNear(rt->ScreenRect(), {310, 615, 100, 50});
    rt->transform()->SetLocalScale({1, 1, 1});
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    world.Advance(1);
    ExpectRectNear(rt->ScreenRect(), {310, 540, 100, 200}, 0.05f);
    // 90 above the centre is inside only when turned (half height 100 instead of 50), and 90 to
    // the right only when not turned (half width 50 instead of 100).
    EXPECT_TRUE(rt->ContainsScreenPoint({360, 730}));
    EXPECT_FALSE(rt->ContainsScreenPoint({450, 640}));
}

TEST_F(UiWorld, OffsetsAndSizeHelpersAgreeWithLayout) {
    auto* panel = ui::MakePanel(root(), "P", ui::Place::Fill(), Color::White())->GetComponent<RectTransform>();
    auto* rt = ui::MakePanel(panel->transform(), "C", ui::Place::Center({0, 0}, {10, 10}), Color::White())->GetComponent<RectTransform>();
    rt->Stretch(10, 20, 30, 40);
    ExpectNear(rt->offsetMin(), {10, 30});
    // offsetMax runs from the parent's top-right corner, so the insets of 20 and 40 come out
    // negative.
    ExpectNear(rt->offsetMax(), {-20, -40});
    world.Advance(1);
    ExpectNear(rt->size(), {720 - 30, 1280 - 70});
    ExpectRectNear(rt->ScreenRect(), {10, 30, 690, 1210});
    // One anchor point unties the size from the parent, so 64 by 32 is the whole size.
    rt->SetAnchor({0.5f, 0.5f});
    rt->SetSize({64, 32});
    world.Advance(1);
    ExpectNear(rt->ScreenRect().size(), {64, 32});
}

TEST_F(UiWorld, ObjectsCreatedUnderACanvasWithoutRectTransformGetOne) {
    // Created with no RectTransform of its own; advancing the world adds one, which by default
    // sits at the parent's centre.
    GameObject* plain = GameObject::Create("Plain", root());
    world.Advance(1);
    auto* rt = plain->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    ExpectNear(rt->ScreenRect().center(), {360, 640});
}

TEST_F(UiWorld, LayoutOnDemandWorksInsideTheBuildThatMadeTheCanvas) {
    world.BeginBuild();
    GameObject* c = ui::MakeCanvas("Built");
    auto* anchor = ui::MakeGroup(c->transform(), "CoinAnchor", ui::Place::TopLeft({100, -50}, {10, 10}));
    // The build is still open and no frame has been advanced, so this call has to place the
    // anchor: y is 1280 - 50 = 1230.
    UISystem::Layout();
    ExpectNear(Vec2(anchor->transform()->position()), {100, 1230});
    world.EndBuild();
    // An inactive canvas is not laid out, and comes back when shown.
    c->SetActive(false);
    // The fixture's own canvas stays; the list follows SetActive at once, with no frame in
    // between.
    EXPECT_EQ(UISystem::Canvases().size(), 1u);
    c->SetActive(true);
    EXPECT_EQ(UISystem::Canvases().size(), 2u);
}
