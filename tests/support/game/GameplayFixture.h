// A minimal gameplay scene for tests: a GameplayManager with every field wired to plain
// objects and widgets, the level-select grid, the skins list, the progress bar, a main camera,
// small level templates and gradients. Scene 0 holds an Initialiser, as the app's start-up.
//
// Every test starts from launch values: StaticChecks, the saved store (in memory), the sound
// player's mute and listener, vibration, analytics and the internet probe (answering online).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/content/GameAssembly.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class GameplayManager;
class Initialiser;

namespace testing_support {

struct GameplaySceneOptions {
    int lowTemplates = 3;
    int mediumTemplates = 2;
    // Colour keys of the four gradients (each key's colour encodes its index, see KeyColor).
    int outerKeys = 5;
    int innerKeys = 5;
    int progressKeys = 4;
    int sideWallKeys = 3;
    int levelButtons = 10;
    int skinButtons = 15;
    int skinTemplates = 15;
    int confettiPerArray = 6;
    int progressTriggers = 4;  // all authored at local x 0
    float progressMarkX = 30.0f;
    // The last child of every level template is named "Level_End_Mini_Game_Parent".
    bool levelEndArea = true;
};

// The colour of key `index` of a fixture gradient: distinct and readable back.
engine::Color KeyColor(int gradient, int index);
// Which key of fixture gradient `gradient` a colour is (-1 if none).
int KeyIndexOf(int gradient, engine::Color c);
enum FixtureGradient { kOuter = 1, kInner = 2, kProgress = 3, kSideWall = 4 };

class GameplayFixture {
public:
    explicit GameplayFixture(GameplaySceneOptions options = {});
    ~GameplayFixture();

    // Launch values for every global the game keeps.
    static void ResetGlobals();

    // Builds scene 1 at once (set-up runs). Scene 0 (start-up) is registered too.
    void LoadGameplay();
    // Builds scene 0 at once: the Initialiser runs and asks for scene 1.
    void LoadStartup();

    GameplayManager& gm() const;  // the live controller (re-resolved after reloads)
    engine::World& world() { return world_; }
    const GameplaySceneOptions& options() const { return options_; }

    // Advances the virtual clock at 60 frames per second.
    void Seconds(double s) { world_.AdvanceSeconds(s, 60.0); }
    void Frames(int n) { world_.Advance(n, 60.0); }

    // Sound clip names requested since the last call.
    std::vector<std::string> TakeSounds();
    // Vibrations since the last call: milliseconds, or -1 for the default vibration.
    std::vector<int> TakeVibrations();
    // Analytics events since the last call, as "status level".
    std::vector<std::string> TakeAnalytics();

    // How many scene loads have completed (each builds a fresh controller).
    int gameplayLoads() const { return gameplayLoads_; }

    // Objects of the current scene by name (active or not); nullptr when absent.
    engine::GameObject* Find(const std::string& name) const;

    // Clicks the active button bound to `handler` (and `argument`, when given) through the
    // real input path: a press and release at its centre. False when no such button shows.
    bool Press(const std::string& handler, const std::string& argument = "");

private:
    void BuildGameplayScene();
    void BuildStartupScene();

    GameplaySceneOptions options_;
    engine::World world_;
    std::optional<game::GameSystems> systems_;  // input and UI
    engine::TweenSystem tweens_{world_};
    uint64_t soundMark_ = 0;
    uint64_t vibrationMark_ = 0;
    uint64_t analyticsMark_ = 0;
    int gameplayLoads_ = 0;
};

// A fixture at `level` with `highest` reached (the level itself by default), set up and
// ready. `before` runs on the fresh launch values, just before the scene is built.
struct Scene {
    GameplayFixture f;
    explicit Scene(int level, int highest = -1, const std::function<void()>& before = {},
                   GameplaySceneOptions options = {});
    Scene(int level, const std::function<void()>& before) : Scene(level, -1, before) {}
    GameplayManager& gm() { return f.gm(); }
};

// Shown (its own flag: a button inside a closed menu still counts as shown).
inline bool On(const engine::GameObject* o) { return o && o->activeSelf(); }
template <class T>
bool On(const engine::Ref<T>& r) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return On(r.get());
    } else {
        return r && On(r->gameObject());
    }
}

}  // namespace testing_support
