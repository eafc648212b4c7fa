// Floating texts, the help text and the two frame-rate counters.
#include "motion_scene.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Text.h"
#include "game/behaviours/texts/FPSDisplay.h"
#include "game/behaviours/texts/FloatingText2D.h"
#include "game/behaviours/texts/FloatingText3D.h"
#include "game/behaviours/texts/HelpTxt.h"
#include "game/behaviours/texts/TextFPSCounter.h"

#include <string>

using namespace engine;
using motion_test::MotionScene;

namespace {

using Counters = MotionScene;

// Checks on-screen text by letting the clock run and reading what the behaviours leave behind: a
// Text component's string and colour, the GUI labels of the latest frame, an object's active flag,
// or a Ref that has gone false. Timed tests sample just before and just after the moment of
// change. Screen size and the StaticChecks flags are global, so a test that alters them also sets
// them back. Colours are compared channel by channel with a small tolerance, as some are fractions
// of 255.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    EXPECT_NEAR(got.a, want.a, 1e-4f);
}

TEST_F(Counters, TextCounterWritesEachHalfSecondWindowsRateAndColour) {
    // Each row is the first frame count to pass half a second. At 30 fps, 15 frames make exactly
    // 0.5 s and the window is still open, and the 16th closes it at 0.533 s. The text is frames
    // over seconds: 20 / 0.52 = 38.46.
    struct Case {
        int frames;
        double seconds;
        const char* text;
        Color color;
    } cases[] = {
        {31, 0.516, "60.08 FPS", Color(0, 1, 0, 1)},
        {20, 0.52, "38.46 FPS", Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1)},
        {16, 16.0 / 30.0, "30.00 FPS", Color(1, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameObject* o = GameObject::Create("fps");
        auto* text = o->AddComponent<Text>();
        auto* counter = o->AddComponent<TextFPSCounter>();
        const double fps = c.frames / c.seconds;
        // Stops one frame short of the window's end, so the next single frame must be the one that
        // writes.
        world.Advance(c.frames - 1, fps);
        EXPECT_EQ(text->text, "");  // the window is not over yet
        world.Advance(1, fps);
        EXPECT_TRUE(counter->show);  // found its text on its own object
        EXPECT_EQ(text->text, c.text);
        ExpectColor(text->color, c.color);
        // Both sums start again from zero, otherwise the next window would include this one's
        // frames.
        EXPECT_EQ(counter->framesCount, 0);
        EXPECT_FLOAT_EQ(counter->framesTime, 0.0f);
        Destroy(o);
        // Gives the destruction a frame to take effect before the next row makes its own counter.
        world.Advance(1, 60);
    }
}

TEST_F(Counters, TextCounterWiredElsewhereKeepsShowFalseAndWritesEmpty) {
    GameObject* label = GameObject::Create("label");
    auto* text = label->AddComponent<Text>();
    text->text = "old";
    auto* counter = GameObject::Create("fps")->AddComponent<TextFPSCounter>();
    counter->text = text;
    world.AdvanceSeconds(0.55, 60);
    EXPECT_FALSE(counter->show);
    EXPECT_EQ(text->text, "");
    // A second window must clear the label again, which shows that the empty text is written every
    // time and not just once.
    text->text = "again";
    world.AdvanceSeconds(0.55, 60);
    EXPECT_EQ(text->text, "");
}

TEST_F(Counters, FpsDisplayLabelIsSizedByScreenHeight) {
    Screen::SetSize(600, 1080);
    GameObject::Create("fps")->AddComponent<FPSDisplay>();
    // Two seconds stay well short of the ten after which a second label is drawn, so exactly one
    // is expected.
    world.AdvanceSeconds(2.0, 60);
    const auto& labels = GUI::LabelsThisFrame();
    // Stops the test here when nothing was drawn, as labels[0] would then read past the end.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_FLOAT_EQ(labels[0].rect.x, 0.0f);
    EXPECT_FLOAT_EQ(labels[0].rect.y, 0.0f);
    EXPECT_FLOAT_EQ(labels[0].rect.width, 600.0f);
    // Height and font size are whole numbers: 2 and 4 hundredths of 1080 are 21.6 and 43.2, and
    // the fractions are dropped.
    EXPECT_FLOAT_EQ(labels[0].rect.height, 21.0f);
    EXPECT_EQ(labels[0].style.fontSize, 43);
    EXPECT_EQ(labels[0].style.alignment, TextAnchor::UpperCenter);
    ExpectColor(labels[0].style.color, Color(1, 0, 0, 1));
    EXPECT_EQ(labels[0].text, " (60 fps)");
    Screen::SetSize(720, 1280);
}

TEST_F(Counters, FpsDisplayDrawsTwiceEachFrameAfterTenSeconds) {
    auto* d = GameObject::Create("fps")->AddComponent<FPSDisplay>();
    world.AdvanceSeconds(9.9, 60);
    EXPECT_EQ(GUI::LabelsThisFrame().size(), 1u);
    world.AdvanceSeconds(0.2, 60);
    EXPECT_EQ(GUI::LabelsThisFrame().size(), 2u);
    EXPECT_FALSE(d->canshow);  // lowered by the drawing pass
    // The flag is already down, yet the second label must still be drawn on the next frame.
    world.Advance(1, 60);
    EXPECT_EQ(GUI::LabelsThisFrame().size(), 2u);
    EXPECT_NEAR(d->deltaTime, 1.0f / 60.0f, 1e-4f);
}

TEST_F(Counters, FloatingTextsRemoveThemselvesOnTime) {
    GameObject* t3 = GameObject::Create("text3d");
    t3->AddComponent<FloatingText3D>();
    GameObject* t2 = GameObject::Create("text2d");
    t2->AddComponent<FloatingText2D>();
    // Taken while both objects live. The raw t3 is used only up to the halfway sample, before its
    // object goes.
    Ref<GameObject> a(t3), b(t2);
    world.Advance(1, 60);
    world.AdvanceSeconds(0.5, 60);
    const Vec3 mid = t3->transform()->position();
    EXPECT_GT(mid.y, 5.0f);
    EXPECT_GT(mid.z, 1.0f);
    EXPECT_LE(std::fabs(mid.x), 0.3f * 1.5f);
    // About 1.07 s in all: the 3D text is gone and the 2D one remains until some time before 2.07
    // s.
    world.AdvanceSeconds(0.55, 60);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    world.AdvanceSeconds(1.0, 60);
    EXPECT_FALSE(b);
}

TEST_F(Counters, HelpTextHidesOnceTheLevelIsFinished) {
    GameObject* help = GameObject::Create("help");
    help->AddComponent<HelpTxt>();
    world.Advance(3, 60);
    EXPECT_TRUE(help->activeSelf());
    StaticChecks::isLevelFinish = true;
    world.Advance(1, 60);
    EXPECT_FALSE(help->activeSelf());
    // Hiding is one-way: taking the flag back must not bring the text back.
    StaticChecks::isLevelFinish = false;
    world.Advance(3, 60);
    EXPECT_FALSE(help->activeSelf());
}

}  // namespace
