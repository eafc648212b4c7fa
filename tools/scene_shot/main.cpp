// Renders the game's scenes to PNG files, for looking the screens over by eye:
//
//   scene_shot [--level N] [--highest N] [--coins N] [--size WxH] STEP...
//
// Steps run in order: "startup" (load scene 0), "gameplay" (load scene 1), "wait:SECONDS",
// "press:HANDLER" or "press:HANDLER=ARG" (clicks the bound button through the input path),
// "shot:FILE.png", and calls on the gameplay controller: "call:complete", "call:fail",
// "call:popup=PURPOSE", "call:efx=PURPOSE" (in front of the father), "call:cheer", "call:confetti",
// "call:reward" (the level-end reward sequence), "call:hit" (one hit on the life bar). The saved game starts empty (in memory) with the given level, highest
// level reached and coins. Needs a GL context: SDL_VIDEODRIVER=offscreen without a display.
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InternetProbe.h"
#include "engine/render/RenderSystem.h"
#include "game/content/GameAssembly.h"
#include "engine/render/Window.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/content/Scenes.h"
#include "game/core/SavedKeys.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

// Parses the options first and collects everything else as steps, so options apply to the whole
// run wherever they stand on the command line. It then opens a hidden window, seeds the saved
// values and the static game state, assembles the game, and walks the steps against one world.
// State carries over from step to step: a press or call acts on whatever the earlier steps loaded
// and advanced. The world moves only when a step advances it, and the first step that fails ends
// the run with a non-zero exit code.
int main(int argc, char** argv) {
    // A negative highest means "not given" and later falls back to level: --level 5 alone gives 5
    // for both, while an explicit --highest 0 stays 0.
    int level = 1, highest = -1, coins = 0, w = 720, h = 1280;
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the option's value and moves i past it, so the value is not also read as a step.
        // An option at the end of the line yields an empty string, which atoi turns into 0.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--level") {
            level = std::atoi(next().c_str());
        } else if (a == "--highest") {
            highest = std::atoi(next().c_str());
        } else if (a == "--coins") {
            coins = std::atoi(next().c_str());
        } else if (a == "--size") {
            // sscanf stores only what it matches: "800x600" sets both, "800" changes the width and
            // leaves the height at 1280.
            std::sscanf(next().c_str(), "%dx%d", &w, &h);
        } else {
            // A mistyped option also lands here, and is rejected as an unknown step only once the
            // loop reaches it, after the steps before it have run.
            steps.push_back(a);
        }
    }
    if (steps.empty()) {
        std::fprintf(stderr, "usage: scene_shot [--level N] [--highest N] [--coins N] [--size WxH] gameplay wait:1.5 shot:out.png ...\n");
        return 2;
    }
    Debug::SetEcho(true);
    Screen::SetSize(w, h);
    if (!Window::Open({.width = w, .height = h, .title = "scene shot", .hidden = true, .vsync = false, .highDpi = false})) {
        std::fprintf(stderr, "scene_shot: no window: %s\n", Window::lastError().c_str());
        return 1;
    }
    Fonts::Load();
    Window::ReloadGuiFonts();
    {
        // These locals live in an inner block so that, after a successful run, they are destroyed
        // before Window::Close. render is declared before systems, which is given its address, and
        // so outlives it.
        World world;
        RenderSystem render;
        game::GameSystems systems(world, game::GameSystems::kLevel);
        systems.Add(&render);
        InternetProbe::SetOverride(true);
        // Coins and highest level go both to Prefs and to the StaticChecks fields, so the two
        // agree before the game is assembled and any scene loads.
        Prefs::SetInt(SavedKeys::totalCoins, coins);
        Prefs::SetInt(SavedKeys::HighestUnlockedLevel, highest < 0 ? level : highest);
        StaticChecks::currentLevel = level;
        StaticChecks::HighestUnlockedLevel = highest < 0 ? level : highest;
        StaticChecks::totalCoins = coins;
        game::AssembleGame();

        // Becomes 1 when a button or the gameplay manager is not there, 2 when a step or call name
        // is not recognised.
        int code = 0;
        for (const std::string& s : steps) {
            if (s == "startup") {
                world.LoadScene(game::kStartupScene);
                // Set again after the load, so a later "gameplay" step starts from the requested
                // level whatever the startup scene did to it.
                StaticChecks::currentLevel = level;
            } else if (s == "gameplay") {
                world.LoadScene(game::kGameplayScene);
            } else if (s.rfind("wait:", 0) == 0) {
                // rfind with position 0 tests for a prefix, and 5 is the length of "wait:". Text
                // that is not a number counts as 0 seconds.
                world.AdvanceSeconds(std::atof(s.c_str() + 5), 30.0);
            } else if (s.rfind("press:", 0) == 0) {
                std::string handler = s.substr(6), arg;
                // Splits at the first '=' only: "press:Buy=a=b" gives handler "Buy" and argument
                // "a=b". The argument is copied out before handler is cut short.
                if (size_t eq = handler.find('='); eq != std::string::npos) {
                    arg = handler.substr(eq + 1);
                    handler = handler.substr(0, eq);
                }
                UISystem::Layout();
                // An empty argument selects the lookup by handler alone, so "press:Buy=" behaves
                // like "press:Buy".
                Button* b = arg.empty() ? UISystem::FindButton(handler) : UISystem::FindButton(handler, arg);
                if (!b) {
                    std::fprintf(stderr, "scene_shot: no active button bound to %s %s\n", handler.c_str(), arg.c_str());
                    code = 1;
                    break;
                }
                Input::PushTap(b->gameObject()->GetComponent<RectTransform>()->ScreenRect().center());
                world.Advance(2, 30.0);
            } else if (s.rfind("call:", 0) == 0) {
                // Looked up afresh for each call, because a scene step in between may have
                // replaced the manager.
                GameplayManager* gm = GameplayManager::_instance();
                if (!gm) {
                    std::fprintf(stderr, "scene_shot: %s needs the gameplay scene\n", s.c_str());
                    code = 1;
                    break;
                }
                const std::string c = s.substr(5);
                // With the player at (2, 0, 10) this is (2, 1.5, 13); without a player the offset
                // is taken from the origin.
                const Vec3 ahead = (PlayerController::_instance() ? PlayerController::_instance()->transform()->position()
                                                                  : Vec3(0.0f)) + Vec3(0.0f, 1.5f, 3.0f);
                if (c == "complete") {
                    gm->LevelCompletedFunc();
                } else if (c == "fail") {
                    gm->GameoverCallFunc();
                } else if (c.rfind("popup=", 0) == 0) {
                    gm->PopUpMsgParentEnableFunc(c.substr(6));
                } else if (c.rfind("efx=", 0) == 0) {
                    gm->CreateEfxFunc(ahead, c.substr(4));
                } else if (c == "cheer") {
                    gm->cheerUpDialogueParent->SetActive(true);
                } else if (c == "confetti") {
                    gm->SetPlayerSkinToConfettiFunc();
                    gm->ShowConfettiLeftAndRightSideOfPlayerFunc();
                    // A coroutine unfolds as the world advances, so a "wait:" step before "shot:"
                    // chooses the moment that is captured.
                    gm->StartCoroutine(gm->ShowConfettiBlast());
                } else if (c == "reward") {
                    gm->collectedItemAsCoin = 150;
                    gm->StartCoroutine(gm->LevelEndRewardResultFunc());
                } else if (c == "hit") {
                    gm->PlayerLifeStatusBarRefreshFunc(false);
                } else {
                    std::fprintf(stderr, "scene_shot: unknown call %s\n", c.c_str());
                    code = 2;
                    break;
                }
                world.Advance(1, 30.0);
            } else if (s.rfind("shot:", 0) == 0) {
                render.RequestScreenshot(s.substr(5));
                // The request is followed by an advance so that a frame gets rendered for it. Two
                // shots in a row are therefore one advance apart, not the same instant.
                world.Advance(1, 30.0);
            } else {
                std::fprintf(stderr, "scene_shot: unknown step %s\n", s.c_str());
                code = 2;
                break;
            }
        }
        if (code) return code;
    }
    Window::Close();
    return 0;
}
