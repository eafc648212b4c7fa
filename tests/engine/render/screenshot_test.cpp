// Renders small known scenes through an offscreen window and reads pixels back. Colours are
// checked with a tolerance (lighting, fog and anti-aliasing may shift them a little); no
// golden images.
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <filesystem>

using namespace engine;

namespace {

const Color kSky = Color::Hex(0x2060E0);

class OffscreenRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Window::IsOpen() && !triedOpen_) {
            triedOpen_ = true;
            Window::Open({.width = 180, .height = 320, .title = "render test", .hidden = true, .vsync = false});
        }
    }
    static void TearDownTestSuite() { Window::Close(); triedOpen_ = false; }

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
    }

    // Renders one frame and returns it.
    const FrameCapture& Frame() {
        render_->RequestCapture();
        world_.Advance(1);
        return render_->lastCapture();
    }

    MeshRenderer* Box(Vec3 at, const MaterialRef& m) {
        auto* r = GameObject::Create("box")->AddComponent<MeshRenderer>(Mesh::Box(), m);
        r->transform()->SetPosition(at);
        return r;
    }

    // A 30 m ground without rim light under a sun shining along `sunDirection`; returns it.
    MeshRenderer* SunlitGround(Vec3 sunDirection) {
        auto groundMat = Material::Create("ground", Color::Hex(0xC8E6A0));
        groundMat->rimStrength = 0.0f;
        auto* ground = GameObject::Create("ground")->AddComponent<MeshRenderer>(Mesh::Plane(), groundMat);
        ground->transform()->SetLocalScale({3, 1, 3});
        GameObject* sun = GameObject::Create("sun");
        sun->AddComponent<Light>()->shadowStrength = 0.8f;
        sun->transform()->SetRotation(LookRotation(glm::normalize(sunDirection)));
        return ground;
    }

    // A unit crate on that ground, seen from above and in front; returns the ground.
    MeshRenderer* SunlitBoxOnGround(Vec3 sunDirection) {
        camera_->transform()->SetPosition({0, 6, -6});
        camera_->transform()->LookAt(Vec3(0, 0, 2));
        MeshRenderer* ground = SunlitGround(sunDirection);
        Box({0, 0.5f, 0}, Material::Create("crate", Color::Hex(0xF0A040)));
        return ground;
    }

    static MaterialRef Emissive(Color c) {
        auto m = Material::Create("glow", Color::Black());
        m->SetColor("_EmissionColor", c);
        m->rimStrength = 0.0f;
        m->specular = 0.0f;
        return m;
    }

    static void ExpectColor(Color got, Color want, float tolerance, const char* where) {
        EXPECT_NEAR(got.r, want.r, tolerance) << where;
        EXPECT_NEAR(got.g, want.g, tolerance) << where;
        EXPECT_NEAR(got.b, want.b, tolerance) << where;
    }

    World world_;
    std::unique_ptr<RenderSystem> render_;
    Camera* camera_ = nullptr;
    static inline bool triedOpen_ = false;
};

}  // namespace

TEST_F(OffscreenRender, RedEmissiveBoxInFrontOfTheCameraOnABlueSky) {
    Box({0, 0, 4}, Emissive(Color::Red()));
    const FrameCapture& f = Frame();
    ASSERT_EQ(f.width, Screen::width());
    ASSERT_EQ(f.height, Screen::height());
    int cx = f.width / 2, cy = f.height / 2;
    ExpectColor(f.Pixel(cx, cy), Color::Red(), 0.08f, "centre: the box");
    ExpectColor(f.Pixel(3, 3), kSky, 0.04f, "bottom-left corner: sky");
    ExpectColor(f.Pixel(f.width - 4, f.height - 4), kSky, 0.04f, "top-right corner: sky");
    // The box appears where the camera says it is.
    Vec3 edge = camera_->WorldToScreenPoint({0.6f, 0, 3.5f});
    ExpectColor(f.Pixel(int(edge.x), int(edge.y)), kSky, 0.05f, "just right of the box");
}

TEST_F(OffscreenRender, SceneDrawnAtALowerResolutionFillsTheWholeWindow) {
    render_->settings.fixedResolutionScale = 0.5f;
    Box({0, 0, 4}, Emissive(Color::Red()));
    const FrameCapture& f = Frame();
    EXPECT_FLOAT_EQ(render_->stats().resolutionScale, 0.5f);
    ASSERT_EQ(f.width, Screen::width()) << "the frame (and the UI over it) keeps the window's size";
    ASSERT_EQ(f.height, Screen::height());
    ExpectColor(f.Pixel(f.width / 2, f.height / 2), Color::Red(), 0.08f, "centre: the box");
    ExpectColor(f.Pixel(3, 3), kSky, 0.04f, "bottom-left corner: sky");
    ExpectColor(f.Pixel(f.width - 4, f.height - 4), kSky, 0.04f, "top-right corner: sky");
    Vec3 edge = camera_->WorldToScreenPoint({0.6f, 0, 3.5f});
    ExpectColor(f.Pixel(int(edge.x), int(edge.y)), kSky, 0.05f, "just right of the box: where the camera says");

    render_->settings.fixedResolutionScale = 0.0f;
    Frame();
    EXPECT_FLOAT_EQ(render_->stats().resolutionScale, 1.0f) << "a captured frame is drawn at full resolution";
}

TEST_F(OffscreenRender, SharedMaterialRecoloursEveryUserInTheNextFrame) {
    auto shared = Emissive(Color::Red());
    MeshRenderer* left = Box({-0.8f, 0, 5}, shared);
    MeshRenderer* right = Box({0.8f, 0, 5}, shared);
    auto at = [&](MeshRenderer* r) {
        Vec3 s = camera_->WorldToScreenPoint(r->transform()->position() - Vec3(0, 0, 0.5f));
        return Vec2(s.x, s.y);
    };
    shared->SetColor("_EmissionColor", Color::Green());
    const FrameCapture& f = Frame();
    ExpectColor(f.Pixel(int(at(left).x), int(at(left).y)), Color::Green(), 0.08f, "left");
    ExpectColor(f.Pixel(int(at(right).x), int(at(right).y)), Color::Green(), 0.08f, "right");

    right->material()->SetColor("_EmissionColor", Color::Blue());
    const FrameCapture& g = Frame();
    ExpectColor(g.Pixel(int(at(left).x), int(at(left).y)), Color::Green(), 0.08f, "left keeps the shared colour");
    ExpectColor(g.Pixel(int(at(right).x), int(at(right).y)), Color::Blue(), 0.08f, "right has its own");
}

TEST_F(OffscreenRender, DisabledRendererIsHidden) {
    MeshRenderer* r = Box({0, 0, 4}, Emissive(Color::Red()));
    r->SetEnabled(false);
    const FrameCapture& f = Frame();
    ExpectColor(f.Pixel(f.width / 2, f.height / 2), kSky, 0.04f, "centre shows sky");
}

TEST_F(OffscreenRender, LitBoxIsBrighterOnTheSunnySideAndCastsAShadow) {
    SunlitBoxOnGround(Vec3(0, -1, 1));  // shadows fall toward +Z

    const FrameCapture& f = Frame();
    Vec3 open = camera_->WorldToScreenPoint({2.5f, 0, 0});
    Vec3 shaded = camera_->WorldToScreenPoint({0, 0, 1.2f});
    Color lit = f.Pixel(int(open.x), int(open.y));
    Color dark = f.Pixel(int(shaded.x), int(shaded.y));
    EXPECT_GT(lit.g, dark.g + 0.1f) << "ground behind the box (from the sun) is in shadow";
    EXPECT_GT(lit.g, 0.6f) << "sunlit ground is bright";
    // Top of the box faces the sun more than its front face.
    Vec3 top = camera_->WorldToScreenPoint({0, 1.0f, 0});
    Color boxTop = f.Pixel(int(top.x), int(top.y) + 1);
    EXPECT_GT(boxTop.r, 0.7f);
}

// The fog is worked out at the corners of a face and blended across it, so a floor of two
// triangles reaching far into the distance is where it could go wrong: every pixel must show
// the fog of the point it sees, by that point's distance along the view.
TEST_F(OffscreenRender, AFloorOfTwoTrianglesFadesIntoTheFogPixelByPixel) {
    camera_->transform()->SetPosition({0, 4, 0});
    camera_->transform()->LookAt(Vec3(0, 0, 70));
    auto floorMat = Material::Create("floor", Color::Hex(0x80C060));
    floorMat->unlit = true;
    auto* floor = GameObject::Create("floor")->AddComponent<MeshRenderer>(Mesh::Plane(), floorMat);
    floor->transform()->SetPosition({0, 0, 190});
    floor->transform()->SetLocalScale({40, 1, 40});  // 400 m square: two triangles
    const RenderSettings& s = render_->settings;
    ASSERT_TRUE(s.fog);
    const FrameCapture& f = Frame();

    const Vec3 eye = camera_->transform()->position(), forward = camera_->transform()->forward();
    // Light and fog are summed in linear light (gamma 2).
    const auto linear = [](Color c) { return Vec3(c.r * c.r, c.g * c.g, c.b * c.b); };
    const Vec3 floorColor = linear(floorMat->GetColor("_Color")), fogColor = linear(kSky);
    float thinnest = 1.0f, thickest = 0.0f;
    for (int y = 2; y < f.height; y += 2) {
        for (int x : {2, f.width / 2, f.width - 3}) {
            const Ray ray = camera_->ScreenPointToRay({float(x) + 0.5f, float(y) + 0.5f, 0.0f});
            if (ray.direction.y > -0.02f) continue;  // the sky, or the floor too near the horizon to sample
            const Vec3 seen = ray.GetPoint(-ray.origin.y / ray.direction.y);
            if (std::abs(seen.x) > 190.0f || seen.z > 380.0f) continue;
            const float depth = glm::dot(seen - eye, forward);
            const float t = std::clamp((depth - s.fogStart) / (s.fogEnd - s.fogStart), 0.0f, 1.0f);
            const float amount = t * t * (3.0f - 2.0f * t);
            thinnest = std::min(thinnest, amount);
            thickest = std::max(thickest, amount);
            const Vec3 c = glm::sqrt(glm::mix(floorColor, fogColor, amount));
            const std::string where = "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                                      std::to_string(int(depth)) + " m along the view";
            ExpectColor(f.Pixel(x, y), {c.x, c.y, c.z, 1.0f}, 0.025f, where.c_str());
        }
    }
    EXPECT_LT(thinnest, 0.05f) << "the near floor is clear";
    EXPECT_GT(thickest, 0.6f) << "the far floor is deep in the fog";
}

// Ground that receives no shadow, or a frame with shadows off, is drawn by the shader without
// the lookups: it must look the same as sunlit ground everywhere, the box's own shade aside.
TEST_F(OffscreenRender, AnUprightFaceIsShadedWhereItMeetsTheGround) {
    camera_->transform()->SetPosition({0, 1.5f, -6});
    camera_->transform()->LookAt(Vec3(0, 1.5f, 0));
    SunlitGround(Vec3(0.3f, -1, 0.4f));
    auto* post = Box({0, 1.5f, 0}, Material::Create("post", Color::Hex(0xF0A040)));
    post->transform()->SetLocalScale({1, 3, 1});
    const FrameCapture& f = Frame();
    const Vec3 low = camera_->WorldToScreenPoint({0, 0.15f, -0.5f});
    const Vec3 high = camera_->WorldToScreenPoint({0, 2.6f, -0.5f});
    const Color foot = f.Pixel(int(low.x), int(low.y)), head = f.Pixel(int(high.x), int(high.y));
    EXPECT_LT(foot.r + foot.g + foot.b, head.r + head.g + head.b - 0.06f) << "the post's foot is darker than its top";
}

TEST_F(OffscreenRender, TheSkyIsDeeperOverheadAndFadesBelowTheHorizon) {
    camera_->skyGradient = true;
    camera_->skyTop = Color::Hex(0x3070E0);
    camera_->skyHorizon = Color::Hex(0xE0E8F0);
    camera_->transform()->SetPosition({0, 2, 0});
    camera_->transform()->LookAt(Vec3(0, 2, 10));  // level: the horizon across the middle
    const FrameCapture& f = Frame();
    const int cx = f.width / 2;
    const Color above = f.Pixel(cx, f.height - 3), horizon = f.Pixel(cx, f.height / 2), below = f.Pixel(cx, 3);
    EXPECT_LT(above.r, horizon.r - 0.2f) << "overhead is the sky's own colour, the horizon pale";
    EXPECT_LT(below.r + below.g + below.b, horizon.r + horizon.g + horizon.b - 0.15f)
        << "below the horizon the far land is darker than the haze along it";
}

TEST_F(OffscreenRender, GroundWithoutShadowsIsEvenlyLitWhereTheShadowWouldFall) {
    MeshRenderer* ground = SunlitBoxOnGround(Vec3(1, -1, 0));  // shadows fall toward +X
    // Mirror images across the box, as far from the camera (the same fog).
    const Vec3 open = camera_->WorldToScreenPoint({-1.1f, 0, 0});
    const Vec3 shaded = camera_->WorldToScreenPoint({1.1f, 0, 0});

    struct Case {
        const char* what;
        bool groundReceives, shadowsOn;
        bool shadowShows;
    };
    for (const Case& c : {Case{"ground receives, shadows on", true, true, true},
                          Case{"ground receives none", false, true, false},
                          Case{"shadows off", true, false, false},
                          Case{"receives again", true, true, true}}) {
        ground->receiveShadows = c.groundReceives;
        render_->settings.shadows = c.shadowsOn;
        const FrameCapture& f = Frame();
        const Color lit = f.Pixel(int(open.x), int(open.y)), behind = f.Pixel(int(shaded.x), int(shaded.y));
        if (c.shadowShows) EXPECT_GT(lit.g, behind.g + 0.1f) << c.what;
        else ExpectColor(behind, lit, 0.02f, c.what);
    }
}

// The shadow map keeps the casters that stand still and redraws only the moving ones over
// them: a shadow must follow its caster every frame, leave no trace where it was, and go with
// a caster that goes, whether the caster had been still or not.
TEST_F(OffscreenRender, ShadowsFollowMovingCastersAndGoWithThem) {
    camera_->transform()->SetPosition({0, 7, -5});
    camera_->transform()->LookAt(Vec3(0, 0, 1.5f));
    SunlitGround(Vec3(0, -1, 1))->sharedMaterial()->specular = 0.0f;  // matte; shadows fall toward +Z
    auto crate = Material::Create("crate", Color::Hex(0xF0A040));
    MeshRenderer* a = Box({-1.5f, 0.5f, 0}, crate);
    MeshRenderer* b = Box({2.0f, 0.5f, 0}, crate);

    // Ground brightness where a caster at x (on z = 0) throws its shadow, and in the open.
    auto shadeAt = [&](const FrameCapture& f, float x) {
        Vec3 p = camera_->WorldToScreenPoint({x, 0, 1.3f});
        return f.Pixel(int(p.x), int(p.y)).g;
    };
    const float open = [&] {
        const FrameCapture& f = Frame();
        Vec3 p = camera_->WorldToScreenPoint({0, 0, 1.3f});
        return f.Pixel(int(p.x), int(p.y)).g;
    }();
    auto expectShadow = [&](const FrameCapture& f, float x, bool shaded, const std::string& what) {
        if (shaded) EXPECT_LT(shadeAt(f, x), open - 0.1f) << what;
        else EXPECT_NEAR(shadeAt(f, x), open, 0.03f) << what;
    };

    for (int i = 0; i < 30; ++i) Frame();
    {
        const FrameCapture& f = Frame();
        expectShadow(f, -1.5f, true, "still crate a");
        expectShadow(f, 2.0f, true, "still crate b");
        EXPECT_FALSE(render_->stats().shadowStaticRedrawn) << "nothing moved: the still layer is kept";
        EXPECT_EQ(render_->stats().shadowDrawCalls, 0);
    }
    // A still caster starts moving: its shadow goes with it, frame by frame.
    float x = -1.5f;
    for (int step = 1; step <= 6; ++step) {
        x += 0.3f;
        a->transform()->SetPosition({x, 0.5f, 0});
        const FrameCapture& f = Frame();
        const std::string at = ", step " + std::to_string(step);
        expectShadow(f, x, true, "moving crate a" + at);
        if (x > -0.2f) expectShadow(f, -1.5f, false, "no trace where crate a stood" + at);
        expectShadow(f, 2.0f, true, "still crate b stays shaded" + at);
    }
    // Still again, then gone; and a still caster that goes takes its shadow along.
    for (int i = 0; i < 30; ++i) Frame();
    expectShadow(Frame(), x, true, "crate a, still again");
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    const FrameCapture& f = Frame();
    expectShadow(f, x, false, "crate a hidden");
    expectShadow(f, 2.0f, false, "crate b hidden");
}

// Casters come to rest and set off again all through play, and some stand where the camera
// does not look: none of that may lose a shadow that falls in view, and one coming to rest
// among moving ones joins the kept layer without a redraw of its own.
TEST_F(OffscreenRender, ShadowsOfCastersOutOfViewAndOfCastersComingToRestStay) {
    camera_->transform()->SetPosition({0, 7, -5});
    camera_->transform()->LookAt(Vec3(0, 0, 1.5f));
    SunlitGround(Vec3(0, -1, 1))->sharedMaterial()->specular = 0.0f;  // matte; shadows fall toward +Z
    auto crate = Material::Create("crate", Color::Hex(0xF0A040));
    const auto shadeAt = [&](const FrameCapture& f, Vec3 p) {
        const Vec3 s = camera_->WorldToScreenPoint(p);
        return f.Pixel(int(s.x), int(s.y)).g;
    };
    const float open = shadeAt(Frame(), {0, 0, 1.3f});

    // A tall post wholly behind the camera throws its shadow forward into view.
    MeshRenderer* post = Box({-2.0f, 8.0f, -13.5f}, crate);
    post->transform()->SetLocalScale({1, 16, 1});
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? -1.5f : -2.5f, i & 2 ? 16.0f : 0.0f, i & 4 ? -13.0f : -14.0f);
        ASSERT_LT(camera_->WorldToViewportPoint(corner).z, 0.0f) << "the post stands behind the camera";
    }
    const Vec3 postShadow(-2.0f, 0, 0.8f);
    MeshRenderer* a = Box({1.5f, 0.5f, -0.5f}, crate);
    MeshRenderer* b = Box({3.0f, 0.5f, -0.5f}, crate);
    const Vec3 aShadow(1.5f, 0, 0.6f), bShadow(3.0f, 0, 0.6f);

    struct Phase {
        const char* what;
        int frames;
        bool aMoves, bMoves;
    };
    const Phase phases[] = {
        {"all moving", 10, true, true},
        {"b at rest, a moving", 140, true, false},
        {"all at rest", 140, false, false},
        {"post and b at rest, a moving again", 10, true, false},
    };
    float turn = 0.0f;
    for (const Phase& phase : phases) {
        bool redrawn = false;
        for (int i = 0; i < phase.frames; ++i) {
            turn += 3.0f;
            if (phase.aMoves) a->transform()->SetRotation(FromEuler(0, turn, 0));
            if (phase.bMoves) b->transform()->SetRotation(FromEuler(0, turn, 0));
            if (phase.bMoves) post->transform()->SetRotation(FromEuler(0, turn, 0));
            const FrameCapture& f = Frame();
            redrawn = redrawn || render_->stats().shadowStaticRedrawn;
            if (i % 10 != 9) continue;
            const std::string at = std::string(phase.what) + ", frame " + std::to_string(i);
            EXPECT_LT(shadeAt(f, postShadow), open - 0.1f) << "the post's shadow, " << at;
            EXPECT_LT(shadeAt(f, aShadow), open - 0.1f) << "a's shadow, " << at;
            EXPECT_LT(shadeAt(f, bShadow), open - 0.1f) << "b's shadow, " << at;
        }
        if (std::string(phase.what) == "b at rest, a moving") {
            EXPECT_FALSE(redrawn) << "b comes to rest while a moves: no redraw of the kept layer for it";
        }
        if (std::string(phase.what) == "all at rest") {
            EXPECT_TRUE(redrawn) << "with nothing moving the kept layer takes everything in";
            EXPECT_EQ(render_->stats().shadowDrawCalls, 0);
        }
    }
}

// Things small on the window take their shadow at their vertices rather than at each pixel:
// a ball standing in a post's shadow must still be darker than one in the sun, and the shadow
// must go from one to the other as the post moves, whether the post is moving or has stood
// still long enough to be kept.
TEST_F(OffscreenRender, SmallThingsInAShadowAreDarkerThanInTheSun) {
    camera_->transform()->SetPosition({0, 7, -5});
    camera_->transform()->LookAt(Vec3(0, 0, 3));
    SunlitGround(Vec3(1, -1, 0));  // shadows fall toward +X
    MeshRenderer* post = Box({-2, 1.5f, 3}, Material::Create("post", Color::Hex(0xF0A040)));
    post->transform()->SetLocalScale({0.6f, 3, 0.6f});
    auto ballMat = Material::Create("ball", Color::Hex(0xE0E0E0));
    ballMat->rimStrength = 0.0f;
    ballMat->specular = 0.0f;
    const Vec3 left(-1, 0.25f, 3), right(1.5f, 0.25f, 3);
    for (Vec3 at : {left, right}) {
        auto* ball = GameObject::Create("ball")->AddComponent<MeshRenderer>(Mesh::Sphere(), ballMat);
        ball->transform()->SetPosition(at);
        ball->transform()->SetLocalScale(Vec3(0.5f));
    }
    const auto brightness = [&](const FrameCapture& f, Vec3 at) {
        const Vec3 p = camera_->WorldToScreenPoint(at);
        const Color c = f.Pixel(int(p.x), int(p.y));
        return c.r + c.g + c.b;
    };
    const Vec3 radius = camera_->WorldToScreenPoint(left + Vec3(0.25f, 0, 0)) - camera_->WorldToScreenPoint(left);
    ASSERT_LT(glm::length(Vec2(radius)), 20.0f) << "the balls are small on the window";

    // Each ball in the sun: the post away to the left, its shadow falling short of both.
    post->transform()->SetPosition({-6, 1.5f, 3});
    const FrameCapture& open = Frame();
    const float leftInSun = brightness(open, left), rightInSun = brightness(open, right);

    // The post's shadow reaches three metres along +X: over the left ball from x = -2, over
    // the right one from x = 0.5 (the left one then on its sunny side).
    for (float postX : {-2.0f, 0.5f, -2.0f}) {
        post->transform()->SetPosition({postX, 1.5f, 3});
        const bool overLeft = postX < 0;
        const std::string where = overLeft ? "post on the left" : "post in the middle";
        for (int frames : {1, 40}) {
            const FrameCapture* f = nullptr;
            for (int i = 0; i < frames; ++i) f = &Frame();
            const std::string when = where + ", " + std::to_string(frames) + " frame(s) after it got there";
            const float l = brightness(*f, left), r = brightness(*f, right);
            EXPECT_LT(overLeft ? l : r, (overLeft ? leftInSun : rightInSun) - 0.25f) << "the shaded ball, " << when;
            EXPECT_NEAR(overLeft ? r : l, overLeft ? rightInSun : leftInSun, 0.05f) << "the sunny ball, " << when;
        }
    }
}

TEST_F(OffscreenRender, SameMeshAndMaterialDrawAsOneInstancedCall) {
    auto m = Material::Create("post", Color::White());
    for (int i = 0; i < 200; ++i) Box({float(i % 20) - 10.0f, float(i / 20) - 5.0f, 30.0f}, m);
    Frame();
    const FrameStats& s = render_->stats();
    EXPECT_EQ(s.objectsDrawn, 200);
    EXPECT_EQ(s.batches, 1);
    EXPECT_LE(s.sceneDrawCalls, 2);
    EXPECT_EQ(s.triangles >= 200 * 12, true);
}

// Colours and light response travel with each instance: one mesh in several materials is one
// draw, and each object still shows its own material.
TEST_F(OffscreenRender, OneMeshInManyMaterialsIsOneDrawWithEachObjectsOwnColours) {
    auto unlitYellow = Material::Create("sign", Color::Hex(0xFFD020));
    unlitYellow->unlit = true;
    struct Case {
        float x;
        MaterialRef material;
        Color want;
    } cases[] = {{-1.5f, Emissive(Color::Red()), Color::Red()},
                 {-0.5f, Emissive(Color::Green()), Color::Green()},
                 {0.5f, Emissive(Color::Blue()), Color::Blue()},
                 {1.5f, unlitYellow, Color::Hex(0xFFD020)}};
    for (const Case& c : cases) Box({c.x, 0, 6}, c.material)->transform()->SetLocalScale(Vec3(0.8f));
    const FrameCapture& f = Frame();
    EXPECT_EQ(render_->stats().batches, 1);
    for (const Case& c : cases) {
        const Vec3 p = camera_->WorldToScreenPoint(Vec3(c.x, 0, 5.6f));
        ExpectColor(f.Pixel(int(p.x), int(p.y)), c.want, 0.08f, c.material->name.c_str());
    }
}

TEST_F(OffscreenRender, LineRibbonAndParticlesShowUp) {
    camera_->transform()->SetPosition({0, 5, -3});
    camera_->transform()->LookAt(Vec3(0, 0, 3));
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.6f;
    line->SetColor(Color::Hex(0xFFE040));
    line->SetPositions({{-2, 0, 3}, {2, 0, 3}});
    const FrameCapture& f = Frame();
    Vec3 mid = camera_->WorldToScreenPoint({0, 0, 3});
    ExpectColor(f.Pixel(int(mid.x), int(mid.y)), Color::Hex(0xFFE040), 0.08f, "line middle");
    EXPECT_EQ(render_->stats().drawCalls >= 2, true);

    auto* ps = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    ps->transform()->SetPosition({0, 1, 3});
    ps->startColor = Color::Hex(0xFF2080);
    ps->burstCount = 30;
    ps->startSpeedMin = ps->startSpeedMax = 0.0f;
    ps->gravity = 0.0f;
    ps->startSizeMin = ps->startSizeMax = 1.0f;
    ps->shapeRadius = 0.0f;
    ps->startLifetimeMin = ps->startLifetimeMax = 5.0f;
    ps->endSizeFactor = 1.0f;
    world_.Advance(1);  // Start: the burst
    const FrameCapture& g = Frame();
    EXPECT_EQ(render_->stats().particles, 30);
    Vec3 c = camera_->WorldToScreenPoint({0, 1, 3});
    Color px = g.Pixel(int(c.x), int(c.y));
    EXPECT_GT(px.r, 0.8f);
    EXPECT_LT(px.g, 0.5f);
}

TEST_F(OffscreenRender, ScreenshotIsWrittenAsPngAndBadPathsAreReported) {
    Box({0, 0, 4}, Emissive(Color::Red()));
    auto path = std::filesystem::temp_directory_path() / "brimvale_render_test.png";
    std::filesystem::remove(path);
    render_->RequestScreenshot(path.string());
    EXPECT_TRUE(render_->screenshotPending());
    world_.Advance(1);
    EXPECT_FALSE(render_->screenshotPending());
    ASSERT_TRUE(std::filesystem::exists(path));
    FILE* fp = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    unsigned char sig[8] = {0};
    ASSERT_EQ(std::fread(sig, 1, 8, fp), 8u);
    std::fclose(fp);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    std::filesystem::remove(path);

    uint64_t mark = Debug::LastLineNumber();
    render_->RequestScreenshot("/no/such/folder/shot.png");
    world_.Advance(1);
    bool reported = false;
    for (const std::string& l : Debug::LinesSince(mark))
        reported |= l.find("/no/such/folder/shot.png") != std::string::npos && l.find("cannot write") != std::string::npos;
    EXPECT_TRUE(reported) << "a screenshot that cannot be written is logged with its path";
}

TEST(RenderSystemHeadless, WithoutAWindowNothingIsDrawnAndNothingBreaks) {
    if (Window::IsOpen()) GTEST_SKIP() << "a window is open in this process";
    World world;
    RenderSystem render;
    EXPECT_FALSE(render.ready());
    world.AddSystem(&render);
    GameObject::Create("box")->AddComponent<MeshRenderer>(Mesh::Box());
    world.Advance(3);
    EXPECT_EQ(render.stats().drawCalls, 0);
    world.RemoveSystem(&render);
    FrameCapture empty;
    EXPECT_FALSE(RenderSystem::WritePng(empty, "/tmp/never.png"));
}
