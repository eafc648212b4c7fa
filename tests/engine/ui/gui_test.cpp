// Immediate-mode labels from OnGUI passes, recorded per frame.
#include "UiFixture.h"

#include "engine/ui/GUI.h"

using namespace engine;
using namespace uitest;

namespace {
// Draws one label per OnGUI pass while show is set, which gives the tests a known entry to look
// for in GUI::LabelsThisFrame(). They advance the world to run the pass, read the record, then
// clear show and expect it to be empty after the next frame.
struct FpsLabel : Behaviour {
    bool show = true;
    void OnGUI() override {
        if (!show) return;
        const int w = Screen::width(), h = Screen::height();
        GUIStyle style;
        style.alignment = TextAnchor::UpperCenter;
        style.fontSize = h * 4 / 100;
        style.color = Color(1, 0, 0, 1);
        GUI::Label(Rect(0, 0, float(w), float(h * 2 / 100)), "16.7 ms (60 fps)", style);
    }
};
}  // namespace

TEST_F(UiWorld, LabelsOfTheFrameAreRecordedWithRectAndStyle) {
    Screen::SetSize(1920, 1080);
    auto* fps = GameObject::Create("FPS")->AddComponent<FpsLabel>();
    world.Advance(1);
    const auto& labels = GUI::LabelsThisFrame();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "16.7 ms (60 fps)");
    // Integer division comes before the cast: 1080 * 2 / 100 is 21, and the font size 1080 * 4 /
    // 100 is 43.
    EXPECT_EQ(labels[0].rect, Rect(0, 0, 1920, 21));
    EXPECT_EQ(labels[0].style.fontSize, 43);
    EXPECT_EQ(labels[0].style.alignment, TextAnchor::UpperCenter);
    EXPECT_EQ(labels[0].style.color, Color(1, 0, 0, 1));

    // Each frame starts a fresh record.
    world.Advance(3);
    EXPECT_EQ(GUI::LabelsThisFrame().size(), 1u);
    fps->show = false;
    world.Advance(1);
    EXPECT_TRUE(GUI::LabelsThisFrame().empty());
}

// A bare World without the UiWorld fixture; two frames still leave one label, so the record does
// not pile up.
TEST(GuiWithoutUiSystem, LabelsAreStillRecordedPerFrame) {
    World world;
    auto* fps = GameObject::Create("FPS")->AddComponent<FpsLabel>();
    world.Advance(2);
    EXPECT_EQ(GUI::LabelsThisFrame().size(), 1u);
    fps->show = false;
    world.Advance(1);
    EXPECT_TRUE(GUI::LabelsThisFrame().empty());
}
