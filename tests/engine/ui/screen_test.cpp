// The UI on a real (offscreen) frame: a few pixels of a known screen have the right colours.
// Skipped when no window can be opened on the machine.
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {
bool Near(Color a, Color b, float tol = 0.08f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}
std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
}  // namespace

TEST(UiOnScreen, PanelsButtonsAndFillsShowTheirColours) {
#if defined(__SANITIZE_ADDRESS__)
    // Opening and closing the GL window leaks a small block inside the unloaded Mesa driver,
    // which LeakSanitizer cannot attribute or suppress; the drawing itself is covered under the
    // sanitizers by the draw-list tests.
    GTEST_SKIP() << "GL window not opened under AddressSanitizer (driver leak on unload)";
#endif
    WindowSettings ws;
    ws.width = 360;
    ws.height = 640;
    ws.hidden = true;
    ws.vsync = false;
    if (!Window::Open(ws)) GTEST_SKIP() << "no window here: " << Window::lastError();
    {
        InputSystem input;
        RenderSystem render;
        UISystem ui;
        World world;
        world.AddSystem(&input);
        world.AddSystem(&render);
        world.AddSystem(&ui);
        Fonts::Load();
        const float W = float(Screen::width()), H = float(Screen::height());
        const float s = std::min(W / 720.0f, H / 1280.0f);

        GameObject* canvas = ui::MakeCanvas();
        ui::MakePanel(canvas->transform(), "Backdrop", ui::Place::Fill(), Color::Hex(0x26305E), 0);
        ui::ButtonStyle style = ui::ButtonStyle::Green();
        style.gloss = false;
        Button* play = ui::MakeButton(canvas->transform(), "Play", "", "PlayBtnFunc", [] {},
                                      ui::Place::Center({0, 200}, {400, 140}), style);
        Image* bar = ui::MakePanel(canvas->transform(), "Bar", ui::Place::Center({0, -200}, {600, 80}), Color(1, 0, 0, 1), 0);
        bar->type = ImageType::Filled;
        bar->SetFillAmount(0.5f);
        world.Advance(2);
        render.RequestCapture();
        world.Advance(1);
        const FrameCapture& cap = render.lastCapture();
        ASSERT_GT(cap.width, 0);

        const Vec2 playCentre = play->GetComponent<RectTransform>()->ScreenRect().center();
        const Color face = cap.Pixel(int(playCentre.x), int(playCentre.y));
        EXPECT_TRUE(Near(face, ui::Palette::Green)) << Describe(face);
        // The depth shadow shows just below the button's face.
        const Rect pr = play->GetComponent<RectTransform>()->ScreenRect();
        const Color depth = cap.Pixel(int(playCentre.x), int(pr.y - 4.0f * s));
        EXPECT_TRUE(Near(depth, ui::Palette::GreenDark)) << Describe(depth);
        // Half a bar: red on its left quarter, the backdrop on its right quarter.
        const Rect br = bar->GetComponent<RectTransform>()->ScreenRect();
        const Color left = cap.Pixel(int(br.x + br.width * 0.25f), int(br.center().y));
        const Color right = cap.Pixel(int(br.x + br.width * 0.75f), int(br.center().y));
        EXPECT_TRUE(Near(left, Color(1, 0, 0, 1))) << Describe(left);
        EXPECT_TRUE(Near(right, Color::Hex(0x26305E))) << Describe(right);

        // Held down, the face darkens.
        Input::Push({InputEventType::PointerMove, playCentre, {}});
        Input::Push({InputEventType::PointerDown, playCentre, {}});
        world.Advance(1);
        render.RequestCapture();
        world.Advance(1);
        const Color held = render.lastCapture().Pixel(int(playCentre.x), int(playCentre.y));
        EXPECT_LT(held.g, face.g - 0.1f) << Describe(held);
        Input::Reset();
        world.RemoveSystem(&ui);
        world.RemoveSystem(&render);
        world.RemoveSystem(&input);
    }
    Window::Close();
}

// An Image with a rendered preview shows the texture in its rounded shape; where the preview
// is transparent the panel behind shows through; a stale handle falls back to the colour.
TEST(UiOnScreen, ImageShowsARenderedPreviewAndFallsBackToItsColour) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "GL window not opened under AddressSanitizer (driver leak on unload)";
#endif
    if (!Window::Open({.width = 360, .height = 640, .title = "ui test", .hidden = true, .vsync = false}))
        GTEST_SKIP() << "no window here: " << Window::lastError();
    {
        InputSystem input;
        RenderSystem render;
        UISystem ui;
        World world;
        world.AddSystem(&input);
        world.AddSystem(&render);
        world.AddSystem(&ui);
        const Color backdrop = Color::Hex(0x26305E), fallback = Color::Hex(0xF0C020);

        // The figure: a red body with a green head, framed on a transparent background.
        auto glow = [](Color c) {
            auto m = Material::Create("glow", Color::Black());
            m->SetColor("_EmissionColor", c);
            m->rimStrength = 0.0f;
            return m;
        };
        GameObject* figure = GameObject::Create("figure");
        auto* body = GameObject::Create("body", figure->transform())->AddComponent<MeshRenderer>(Mesh::Box(), glow(Color::Red()));
        body->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
        auto* head = GameObject::Create("head", figure->transform())->AddComponent<MeshRenderer>(Mesh::Box(), glow(Color::Green()));
        head->transform()->SetLocalPosition({0.0f, 1.5f, 0.0f});
        figure->SetActive(false);
        PreviewSettings ps;
        ps.width = 96;
        ps.height = 96;
        const TextureHandle tex = PreviewRenderer::RenderToTexture(*figure, ps);
        ASSERT_FALSE(tex.empty());

        GameObject* canvas = ui::MakeCanvas();
        ui::MakePanel(canvas->transform(), "Backdrop", ui::Place::Fill(), backdrop, 0);
        Image* card = ui::MakePanel(canvas->transform(), "Card", ui::Place::Center({0, 0}, {400, 400}), fallback, 40);
        card->texture = tex;
        world.Advance(2);
        render.RequestCapture();
        world.Advance(1);
        const FrameCapture& cap = render.lastCapture();
        ASSERT_GT(cap.width, 0);
        const Rect r = card->GetComponent<RectTransform>()->ScreenRect();
        const Vec2 c = r.center();
        EXPECT_TRUE(Near(cap.Pixel(int(c.x), int(c.y)), Color::Red())) << "centre: " << Describe(cap.Pixel(int(c.x), int(c.y)));
        // Beside the narrow figure the preview is clear: the backdrop, not the card's colour.
        const Color beside = cap.Pixel(int(r.x + r.width * 0.15f), int(c.y));
        EXPECT_TRUE(Near(beside, backdrop)) << "beside the figure: " << Describe(beside);
        // Not flipped: the head is at the top.
        const Color top = cap.Pixel(int(c.x), int(r.y + r.height * 0.88f));
        EXPECT_TRUE(Near(top, Color::Green())) << "near the top: " << Describe(top);

        PreviewRenderer::Release(tex);
        render.RequestCapture();
        world.Advance(1);
        const Color stale = render.lastCapture().Pixel(int(r.x + r.width * 0.15f), int(c.y));
        EXPECT_TRUE(Near(stale, fallback)) << "a stale texture shows the colour: " << Describe(stale);
        world.RemoveSystem(&ui);
        world.RemoveSystem(&render);
        world.RemoveSystem(&input);
    }
    Window::Close();
}
