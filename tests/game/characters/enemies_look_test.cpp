// The enemies as the game camera shows them, in the real gameplay scene: rendered offscreen
// and read back. Set BRIMVALE_SHOT_DIR to keep the picture (enemies_look.png) for a look.
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InternetProbe.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/characters/Boss.h"
#include "game/characters/SmallEnemyController.h"
#include "game/content/Scenes.h"
#include "game/content/enemies/EnemyComponentTypes.h"
#include "game/content/enemies/EnemyTemplates.h"
#include "game/core/StaticChecks.h"
#include "game/player/PlayerController.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

// Renders one frame of the loaded gameplay scene into a hidden 720 by 1280 window and checks that
// an aiming guard's warning marker shows up in its pixels. The scene runs until the player exists,
// the enemies are placed at offsets from him, one guard is told to aim, and a frame is captured
// after the pose has had time to run. The camera then projects the marker to a pixel, which ties
// the world position to the picture. Without a window or renderer the test skips instead of
// failing.
TEST(EnemiesLook, GuardsShooterAndBossReadFromTheGameCamera) {
    testing_support::GameplayFixture::ResetGlobals();
    Screen::SetSize(720, 1280);
    if (!Window::IsOpen() &&
        !Window::Open({.width = 720, .height = 1280, .title = "enemies", .hidden = true, .vsync = false, .highDpi = false})) {
        GTEST_SKIP() << "no GL context: " << Window::lastError();
    }
    {
        World world;
        InputSystem input;
        PhysicsSystem physics;
        NavigationSystem navigation;
        AnimationSystem animation;
        TweenSystem tweens;
        UISystem ui;
        RenderSystem render;
        if (!render.ready()) GTEST_SKIP() << "the renderer could not start";
        // One list serves both adding and removing, so the two loops cannot drift apart.
        const std::initializer_list<EngineSystem*> systems = {&input, &physics, &navigation, &animation, &tweens, &ui, &render};
        for (EngineSystem* s : systems) world.AddSystem(s);
        InternetProbe::SetOverride(true);
        game::enemies::RegisterEnemyContent();
        game::RegisterScenes();
        StaticChecks::currentLevel = 1;
        world.LoadScene(game::kGameplayScene);
        world.AdvanceSeconds(1.5, 30.0);

        PlayerController* father = PlayerController::_instance();
        ASSERT_NE(father, nullptr);
        const Vec3 at = father->transform()->position();
        auto place = [&](const char* name, Vec3 offset, float yaw = 0.0f) {
            return Instantiate(Templates::Get(name), at + offset, FromEuler(0.0f, yaw, 0.0f));
        };
        // Kept because this guard is the one made to aim; the others only fill the picture.
        GameObject* aiming = place(game::enemies::kGuardTemplate, Vec3(-2.2f, 0.0f, 6.0f), 200.0f);
        place(game::enemies::kGuardTemplate, Vec3(2.6f, 0.0f, 10.0f), 160.0f);
        place(game::enemies::kShooterTemplate, Vec3(-3.0f, 0.0f, 15.0f));
        place(game::enemies::kGrenadeTemplate, Vec3(2.5f, 0.0f, 4.0f));
        place(game::enemies::kBossTemplate, Vec3(0.0f, 0.0f, 21.0f));
        world.AdvanceSeconds(0.3, 30.0);
        // The controller sits on the template's first child, not on the root that Instantiate
        // returns.
        auto* guard = aiming->transform()->GetChild(0)->gameObject()->GetComponent<SmallEnemyController>();
        guard->Aim();
        world.AdvanceSeconds(0.5, 30.0);

        // The request has to come before the frame that fulfils it; the picture is read only after
        // that one frame has run.
        render.RequestCapture();
        world.Advance(1, 30.0);
        const FrameCapture& shot = render.lastCapture();
        ASSERT_EQ(shot.width, 720);
        if (const char* dir = std::getenv("BRIMVALE_SHOT_DIR")) {
            RenderSystem::WritePng(shot, (std::filesystem::path(dir) / "enemies_look.png").string());
        }
        // The aiming guard's "!" glows orange-red above its head, in view.
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const Vec3 mark = cam->WorldToScreenPoint(guard->enemyCausionObj->transform()->position());
        // A point behind the camera can still project inside the screen bounds, so depth is
        // checked first.
        ASSERT_GT(mark.z, 0.0f);
        ASSERT_TRUE(mark.x > 0 && mark.x < 720 && mark.y > 0 && mark.y < 1280) << mark.x << "," << mark.y;
        bool glowing = false;
        // Searches 13 by 13 pixels and stops at the first match, so the mark need not cover the
        // exact projected point.
        for (int dy = -6; dy <= 6 && !glowing; ++dy) {
            for (int dx = -6; dx <= 6 && !glowing; ++dx) {
                const Color c = shot.Pixel(int(mark.x) + dx, int(mark.y) + dy);
                // Orange such as (1, 0.5, 0) passes; white and pure yellow fail on green.
                glowing = c.r > 0.8f && c.g < 0.6f && c.b < 0.5f;
            }
        }
        EXPECT_TRUE(glowing) << "no caution marker at " << mark.x << "," << mark.y;
        // The world outlives the systems, being declared before them, so they are taken out while
        // they still exist.
        for (EngineSystem* s : systems) world.RemoveSystem(s);
    }
    // Outside the block, so the renderer is destroyed before its window closes.
    Window::Close();
}

}  // namespace
