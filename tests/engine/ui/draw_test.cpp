// Drawing into the UI draw lists, checked on the vertices (a UI context without a GPU).
#include "UiFixture.h"

#include "engine/ui/Fonts.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GalleryUi.h"

#include <imgui.h>

#include <string>
#include <vector>

using namespace engine;
using namespace uitest;

namespace {
// Stands in for the renderer: opens the UI frame before the UI system draws, closes it after.
struct FakeRenderer : EngineSystem {
    // Dear ImGui accepts drawing only between NewFrame and Render. The priority settles this
    // system's place in the frame, although it is added to the world after the UI system.
    FakeRenderer() { priority = 0; }
    void OnRender() override { ImGui::NewFrame(); }
    // Closes the frame but leaves its vertices in place until the next NewFrame, so tests can read
    // them after an advance.
    void OnPresent() override { ImGui::Render(); }
};

struct Bounds {
    // Starts inside out, so the first vertex sets both corners. With a count of 0 the corners mean
    // nothing, which is why tests check the count first.
    ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    int count = 0;
};

class UiDraw : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Has to be set by hand, as there is no platform backend to do it. It matches the
        // fixture's screen, so that positions agree.
        io.DisplaySize = ImVec2(720, 1280);
        // Keeps Dear ImGui from writing its settings file during tests.
        io.IniFilename = nullptr;
        Fonts::Load();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // The pixels themselves are not used. Asking for them builds the font atlas, which has to
        // exist before the first frame begins.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        world.AddSystem(&renderer);
    }
    void TearDown() override {
        // Must come before the context goes, as the renderer calls into it. The renderer is also a
        // member of this class and is destroyed before the world in the base class, so the world
        // must not keep it.
        world.RemoveSystem(&renderer);
        ImGui::DestroyContext();
        UiWorld::TearDown();
    }
    const ImVector<ImDrawVert>& Vertices() const { return ImGui::GetBackgroundDrawList()->VtxBuffer; }
    // Bounds of the opaque-enough vertices of one colour (anti-aliasing fringes have alpha 0).
    Bounds BoundsOf(ImU32 rgbMask, ImU32 rgb) const {
        Bounds b;
        for (const ImDrawVert& v : Vertices()) {
            // The mask chooses which channels are compared: the whole colour for most checks, or
            // green alone for the pressed button.
            if ((v.col & IM_COL32_A_MASK) == 0 || (v.col & rgbMask) != rgb) continue;
            b.min = ImVec2(std::min(b.min.x, v.pos.x), std::min(b.min.y, v.pos.y));
            b.max = ImVec2(std::max(b.max.x, v.pos.x), std::max(b.max.y, v.pos.y));
            ++b.count;
        }
        return b;
    }
    FakeRenderer renderer;
};

// Leaves out the alpha byte, so colours to compare with are written with alpha 0.
constexpr ImU32 kRgb = 0x00FFFFFF;
}  // namespace

TEST_F(UiDraw, APanelIsDrawnWhereLayoutPutsIt) {
    ui::MakePanel(root(), "Red", ui::Place::BottomLeft({0, 0}, {100, 50}), Color(1, 0, 0, 1), 0);
    world.Advance(1);
    const Bounds b = BoundsOf(kRgb, IM_COL32(255, 0, 0, 0));
    ASSERT_GT(b.count, 0);
    // Origin top-left in the UI context: the bottom-left panel spans y 1230..1280.
    EXPECT_NEAR(b.min.x, 0, 1.0f);
    EXPECT_NEAR(b.max.x, 100, 1.0f);
    EXPECT_NEAR(b.min.y, 1230, 1.0f);
    EXPECT_NEAR(b.max.y, 1280, 1.0f);
    EXPECT_GT(ui.stats().elements, 0);
    EXPECT_GT(ui.stats().vertices, 0);
}

TEST_F(UiDraw, CornerGradientTintsVerticesByPositionAndCanBeSwitchedOff) {
    // White, so the vertex colours show the gradient's own colours.
    Image* img = ui::MakePanel(root(), "G", ui::Place::Center({0, 0}, {200, 200}), Color::White(), 0);
    auto* g = img->gameObject()->AddComponent<CornerGradient>();
    g->SetVertical(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    world.Advance(1);
    int top = 0, bottom = 0;
    for (const ImDrawVert& v : Vertices()) {
        if ((v.col & IM_COL32_A_MASK) == 0) continue;
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
        // The panel spans y 540 to 740, growing downwards. Only a 5 pixel band at either edge is
        // checked, because the colours between them are blends.
        if (v.pos.y < 545) {  // the top edge (y 540)
            EXPECT_GT(c.x, 0.9f);
            EXPECT_LT(c.z, 0.1f);
            ++top;
        } else if (v.pos.y > 735) {
            EXPECT_LT(c.x, 0.1f);
            EXPECT_GT(c.z, 0.9f);
            ++bottom;
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);

    g->SetEnabled(false);
    world.Advance(1);
    // White is back only if the tint is applied anew in each frame and not stored in the image.
    EXPECT_GT(BoundsOf(kRgb, IM_COL32(255, 255, 255, 0)).count, 0);
}

TEST_F(UiDraw, AHeldButtonShrinksAndDarkens) {
    ui::ButtonStyle style;
    // Without gloss and depth the body is one flat green, which can then be found by its exact
    // colour.
    style.gloss = false;
    style.depth = 0;
    style.color = Color(0, 1, 0, 1);
    Button* b = ui::MakeButton(root(), "B", "", "PlayBtnFunc", [] {}, ui::Place::Center({0, 0}, {200, 100}), style);
    b->pressedTint = Color(0.5f, 0.5f, 0.5f, 1);
    world.Advance(1);
    const Bounds up = BoundsOf(kRgb, IM_COL32(0, 255, 0, 0));
    ASSERT_GT(up.count, 0);
    Input::Push({InputEventType::PointerDown, {360, 640}, {}});
    world.Advance(1);
    ASSERT_TRUE(b->isPressed());
    // No vertex may keep the full green once the button is held.
    EXPECT_EQ(BoundsOf(kRgb, IM_COL32(0, 255, 0, 0)).count, 0);
    // The tint halves 255 to 127.5, which rounds to 128. Only the green channel is compared.
    const Bounds down = BoundsOf(0x0000FF00, IM_COL32(0, 128, 0, 0) & 0x0000FF00);
    ASSERT_GT(down.count, 0);
    EXPECT_NEAR(down.max.x - down.min.x, (up.max.x - up.min.x) * b->pressedScale, 1.5f);
}

TEST_F(UiDraw, TextsAndLabelsProduceGlyphs) {
    ui::MakeText(root(), "T", "Level 12", ui::Place::Center({0, 0}, {400, 100}), {.fontSize = 60, .color = Color(1, 1, 0, 1)});
    world.Advance(1);
    const Bounds b = BoundsOf(kRgb, IM_COL32(255, 255, 0, 0));
    // "Level 12" has seven visible characters, as the space draws nothing: at four vertices each
    // that makes at least 28.
    ASSERT_GE(b.count, 4 * 7);  // a quad per visible glyph
    // Centred in its rect, and as tall as the font roughly.
    EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 360, 4.0f);
    // Wide limits around the font size of 60, since the real height depends on the glyphs.
    EXPECT_GT(b.max.y - b.min.y, 30);
    EXPECT_LT(b.max.y - b.min.y, 75);
    EXPECT_GT(b.max.x - b.min.x, 150);
    EXPECT_LT(b.max.x - b.min.x, 400);
}

TEST_F(UiDraw, TheGalleryBuildsAndDrawsAndItsButtonsPlaySounds) {
    std::vector<std::string> played;
    ui::BuildGalleryUi([&](const std::string& clip) { played.push_back(clip); });
    world.Advance(2);
    EXPECT_GT(ui.stats().elements, 40);
    EXPECT_GT(ui.stats().buttons, 5);
    Button* play = UISystem::FindButton("PlayBtnFunc");
    ASSERT_NE(play, nullptr);
    // The rectangle's screen position is in the same coordinates as pointer input, so its centre
    // can be tapped directly.
    Tap(play->GetComponent<RectTransform>()->ScreenRect().center());
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], "ButtonClick");
    Button* claps = UISystem::FindButton("PlaySoundBtnFunc", "claps");
    ASSERT_NE(claps, nullptr);
    Tap(claps->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_EQ(played.back(), "claps");
    // The skip button is shown but inert.
    Button* skip = UISystem::FindButton("skipLevelBtnFunc");
    ASSERT_NE(skip, nullptr);
    Tap(skip->GetComponent<RectTransform>()->ScreenRect().center());
    // Still the two sounds from before, so the tap on the skip button added none.
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(UiWorld, NothingIsDrawnWithoutAUiContextButEverythingElseWorks) {
    // This test uses the plain UI fixture, which makes no context, and the drawing fixture
    // destroys its own after each test.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    ui::BuildGalleryUi();
    world.Advance(2);
    EXPECT_EQ(ui.stats().vertices, 0);
    // Buttons are counted even when nothing can be drawn, so they do not depend on a context.
    EXPECT_GT(ui.stats().buttons, 5);
}
