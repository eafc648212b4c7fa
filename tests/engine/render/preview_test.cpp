// Rendered previews (PreviewRenderer): drawn offscreen and read back by pixel; the cache, the
// handles' lifetime, and the main frame left as it was. Skipped with no GL context.
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

const Color kSky = Color::Hex(0x2060E0);

MaterialRef Emissive(Color c) {
    auto m = Material::Create("glow", Color::Black());
    m->SetColor("_EmissionColor", c);
    m->rimStrength = 0.0f;
    m->specular = 0.0f;
    return m;
}

void ExpectColor(Color got, Color want, float tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
    EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

class Preview : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Window::IsOpen()) Window::Open({.width = 180, .height = 320, .title = "preview test", .hidden = true, .vsync = false});
    }
    static void TearDownTestSuite() { Window::Close(); }

    void SetUp() override {
        if (!Window::IsOpen()) GTEST_SKIP() << "no GL context: " << Window::lastError();
        render_ = std::make_unique<RenderSystem>();
        if (!render_->ready()) GTEST_SKIP() << "the renderer could not start (shaders?)";
        world_.AddSystem(render_.get());
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camera_ = camObj->AddComponent<Camera>();
        camera_->skyGradient = false;
        camera_->backgroundColor = kSky;
    }
    void TearDown() override {
        if (render_) world_.RemoveSystem(render_.get());
        render_.reset();
    }

    // A figure built for the preview alone: a red box with a green box on top, kept inactive
    // so that it never shows in the main scene.
    GameObject* Figure(Vec3 at = {0, 0, 0}) {
        GameObject* root = GameObject::Create("figure");
        root->transform()->SetPosition(at);
        auto* body = GameObject::Create("body", root->transform())->AddComponent<MeshRenderer>(Mesh::Box(), Emissive(Color::Red()));
        body->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
        auto* head = GameObject::Create("head", root->transform())->AddComponent<MeshRenderer>(Mesh::Box(), Emissive(Color::Green()));
        head->transform()->SetLocalPosition({0, 1.5f, 0});
        root->SetActive(false);
        return root;
    }

    const FrameCapture& MainFrame() {
        render_->RequestCapture();
        world_.Advance(1);
        return render_->lastCapture();
    }

    World world_;
    std::unique_ptr<RenderSystem> render_;
    Camera* camera_ = nullptr;
};

}  // namespace

TEST_F(Preview, FramesTheTreeOnATransparentBackground) {
    GameObject* fig = Figure({40, 0, 0});  // far from the origin: the camera finds it
    PreviewSettings s;
    s.width = 64;
    s.height = 128;
    TextureHandle t = PreviewRenderer::RenderToTexture(*fig, s);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.width, 64);
    EXPECT_EQ(t.height, 128);
    FrameCapture px = PreviewRenderer::ReadPixels(t);
    ASSERT_EQ(px.width, 64);
    ASSERT_EQ(px.height, 128);
    // The figure spans y -1..2 (3 m): body below, head above, filling the height but the padding.
    ExpectColor(px.Pixel(32, 40), Color::Red(), 0.08f, "body");
    ExpectColor(px.Pixel(32, 105), Color::Green(), 0.08f, "head");
    ExpectColor(px.Pixel(2, 64), Color::Clear(), 0.02f, "left of the body: clear");
    ExpectColor(px.Pixel(32, 126), Color::Clear(), 0.02f, "above the head: clear");
    // Framed to fit: something is drawn near the top and the bottom rows inside the padding.
    EXPECT_GT(px.Pixel(32, 10).a, 0.9f) << "the body reaches down to the padding";
    EXPECT_GT(px.Pixel(32, 116).a, 0.9f) << "the head reaches up to the padding";
    // Edges are anti-aliased with the colour kept (straight alpha), not darkened.
    bool sawSoftEdge = false;
    for (int x = 0; x < 64; ++x) {
        Color c = px.Pixel(x, 40);
        if (c.a > 0.15f && c.a < 0.85f) {
            sawSoftEdge = true;
            EXPECT_GT(c.r, 0.85f) << "edge pixel at x " << x << " keeps the body's red";
        }
    }
    EXPECT_TRUE(sawSoftEdge);
}

TEST_F(Preview, GradientBackgroundAndFixedCamera) {
    GameObject* fig = Figure();
    PreviewSettings s;
    s.width = s.height = 48;
    s.fixedCamera = true;
    s.cameraPosition = {0, 0, -12};
    s.cameraTarget = {0, 0, 0};
    s.backgroundTop = Color::Hex(0xFFFFFF);
    s.backgroundBottom = Color::Hex(0x000000);
    s.samples = 0;
    FrameCapture px = PreviewRenderer::ReadPixels(PreviewRenderer::RenderToTexture(*fig, s));
    ASSERT_EQ(px.width, 48);
    ExpectColor(px.Pixel(24, 24), Color::Red(), 0.08f, "centre: the body");
    EXPECT_GT(px.Pixel(2, 46).r, 0.9f) << "top: white";
    EXPECT_LT(px.Pixel(2, 1).r, 0.1f) << "bottom: black";
    EXPECT_NEAR(px.Pixel(2, 24).r, 0.5f, 0.08f) << "middle: grey";
    EXPECT_GT(px.Pixel(2, 24).a, 0.99f) << "an opaque background";
}

TEST_F(Preview, SkipsInactiveChildrenAndDestroyedObjects) {
    GameObject* fig = Figure();
    fig->transform()->GetChild(1)->gameObject()->SetActive(false);  // the head
    PreviewSettings s;
    s.width = s.height = 32;
    s.fixedCamera = true;
    s.cameraPosition = {0, 0.5f, -14};
    s.cameraTarget = {0, 0.5f, 0};
    FrameCapture px = PreviewRenderer::ReadPixels(PreviewRenderer::RenderToTexture(*fig, s));
    ASSERT_GT(px.width, 0);
    Vec2 headAt(16, 16 + 16 * (1.0f / (14.0f * std::tan(15.0f * Mathf::Deg2Rad))));
    ExpectColor(px.Pixel(int(headAt.x), int(headAt.y)), Color::Clear(), 0.02f, "the inactive head is not drawn");

    fig->transform()->GetChild(1)->gameObject()->SetActive(true);
    world_.Destroy(fig->transform()->GetChild(1)->gameObject());
    px = PreviewRenderer::ReadPixels(PreviewRenderer::RenderToTexture(*fig, s));
    ExpectColor(px.Pixel(int(headAt.x), int(headAt.y)), Color::Clear(), 0.02f, "a head being destroyed is not drawn");
}

TEST_F(Preview, CachedByKeyUntilRedrawnOrReleased) {
    GameObject* fig = Figure();
    PreviewSettings s;
    s.cacheKey = "figure.red";
    s.width = s.height = 32;
    const int draws = PreviewRenderer::drawCount();
    TextureHandle a = PreviewRenderer::RenderToTexture(*fig, s);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(PreviewRenderer::drawCount(), draws + 1);
    EXPECT_EQ(PreviewRenderer::Find("figure.red"), a);
    EXPECT_TRUE(PreviewRenderer::Find("figure.blue").empty());

    // A cache hit draws nothing, even when the tree changed.
    fig->transform()->GetChild(0)->GetComponent<MeshRenderer>()->SetSharedMaterial(Emissive(Color::Blue()));
    TextureHandle b = PreviewRenderer::RenderToTexture(*fig, s);
    EXPECT_EQ(b, a);
    EXPECT_EQ(PreviewRenderer::drawCount(), draws + 1);
    ExpectColor(PreviewRenderer::ReadPixels(a).Pixel(16, 12), Color::Red(), 0.08f, "still the cached red");

    // A redraw paints the same texture again.
    s.redraw = true;
    TextureHandle c = PreviewRenderer::RenderToTexture(*fig, s);
    EXPECT_EQ(c, a);
    EXPECT_EQ(PreviewRenderer::drawCount(), draws + 2);
    ExpectColor(PreviewRenderer::ReadPixels(a).Pixel(16, 12), Color::Blue(), 0.08f, "redrawn blue");

    PreviewRenderer::Release("figure.red");
    EXPECT_EQ(PreviewRenderer::NativeTexture(a), 0u) << "a released handle is stale";
    EXPECT_TRUE(PreviewRenderer::ReadPixels(a).rgba.empty());
    EXPECT_TRUE(PreviewRenderer::Find("figure.red").empty());
    // Its slot is reused, under a new generation: the old handle stays stale.
    TextureHandle d = PreviewRenderer::RenderToTexture(*fig, s);
    EXPECT_NE(d, a);
    EXPECT_EQ(PreviewRenderer::NativeTexture(a), 0u);
    EXPECT_NE(PreviewRenderer::NativeTexture(d), 0u);
}

TEST_F(Preview, LeavesTheMainFrameAsItWas) {
    // A lit ground with a box casting its shadow, drawn before and after a preview is made
    // between the frames: the same picture, full size.
    auto ground = GameObject::Create("ground")->AddComponent<MeshRenderer>(Mesh::Plane(), Material::Create("g", Color::White()));
    ground->transform()->SetPosition({0, -1, 8});
    auto caster = GameObject::Create("caster")->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create("c", Color::Hex(0xE04040)));
    caster->transform()->SetPosition({0, 0.5f, 8});
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(FromEuler(60, 20, 0));
    sun->AddComponent<Light>();
    camera_->transform()->SetPosition({0, 4, 0});
    camera_->transform()->LookAt(Vec3(0, 0, 8));

    const FrameCapture before = MainFrame();
    ASSERT_GT(before.width, 0);
    GameObject* fig = Figure();
    PreviewSettings s;
    s.width = 40;
    s.height = 24;
    ASSERT_FALSE(PreviewRenderer::RenderToTexture(*fig, s).empty());
    const FrameCapture after = MainFrame();
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    int differing = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i) differing += std::abs(int(before.rgba[i]) - int(after.rgba[i])) > 2;
    EXPECT_EQ(differing, 0) << "the frame after the preview differs from the one before";
    // The figure (inactive) is not in the main frame, and the view was not left at the
    // preview's size: the top-right corner is still drawn as sky.
    ExpectColor(after.Pixel(after.width - 2, after.height - 2), kSky.WithAlpha(1.0f), 0.05f, "top-right: sky");
}

TEST_F(Preview, HandlesGoStaleWithTheirRenderSystem) {
    GameObject* fig = Figure();
    PreviewSettings s;
    s.cacheKey = "figure";
    s.width = s.height = 16;
    TextureHandle t = PreviewRenderer::RenderToTexture(*fig, s);
    ASSERT_NE(PreviewRenderer::NativeTexture(t), 0u);
    world_.RemoveSystem(render_.get());
    render_.reset();
    EXPECT_EQ(PreviewRenderer::NativeTexture(t), 0u);
    EXPECT_TRUE(PreviewRenderer::Find("figure").empty());
    // No renderer: nothing is drawn, and the caller gets an empty handle to fall back on.
    EXPECT_TRUE(PreviewRenderer::RenderToTexture(*fig, s).empty());
}

TEST(PreviewHeadless, NoRendererGivesAnEmptyHandle) {
    World world;
    GameObject* go = GameObject::Create("figure");
    go->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create("m"));
    PreviewSettings s;
    s.cacheKey = "headless";
    TextureHandle t = PreviewRenderer::RenderToTexture(*go, s);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(PreviewRenderer::NativeTexture(t), 0u);
    EXPECT_TRUE(PreviewRenderer::ReadPixels(t).rgba.empty());
    EXPECT_TRUE(PreviewRenderer::Find("headless").empty());
}
