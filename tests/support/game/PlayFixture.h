// A level being played, small: the test gameplay scene (GameplayFixture) with physics,
// navigation and animation running, a flat solid ground 40 m wide and 80 m long centred on the
// origin (walkable, baked), and the father from the game's own template standing at the origin
// on his ball stack. A camera high above looks straight down, so a tap lands where it aims.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/game/GameplayFixture.h"

#include <functional>
#include <optional>
#include <string>

class PlayerController;
class StackController;
class HumanAnimController;

namespace testing_support {

struct PlayOptions {
    int level = 2;          // level 1 starts by itself; 2 waits on the main menu
    int startBalls = 3;
    bool manualControl = true;  // hand control to the player at once
    bool withFather = true;
    engine::Vec3 fatherAt{0.0f};
    // Runs after the scene's set-up, just before the first frame.
    std::function<void()> beforeFirstFrame{};
};

class PlayFixture {
public:
    explicit PlayFixture(PlayOptions options = {}, GameplaySceneOptions scene = {});
    ~PlayFixture();

    GameplayFixture f;
    std::optional<game::GameSystems> systems;  // physics, navigation, animation

    GameplayManager& gm() const { return f.gm(); }
    engine::World& world() { return f.world(); }
    engine::GameObject* father() const { return father_.get(); }
    engine::GameObject* ground() const { return ground_.get(); }
    PlayerController& player() const;
    StackController& stack() const;
    HumanAnimController& model() const;

    void Frames(int n) { f.Frames(n); }
    void Seconds(double s) { f.Seconds(s); }

    // A tap (press, then release the next frame) at the screen point over `world`.
    void TapAt(engine::Vec3 world);
    void TapScreen(engine::Vec2 pixels);
    void Key(const std::string& key);  // pressed and released

    // Objects for contacts, under the level's parent (so they stay put when the father moves).
    engine::GameObject* Trigger(const std::string& name, const std::string& tag, engine::Vec3 at,
                                engine::Vec3 size = engine::Vec3(1.0f));
    // The father's position, and a teleport (the agent follows).
    engine::Vec3 FatherPosition() const;
    void PlaceFather(engine::Vec3 at);

    // Rebakes the walkable surface after a test adds ground.
    void Bake();

private:
    engine::Ref<engine::GameObject> father_;
    engine::Ref<engine::GameObject> ground_;
};

}  // namespace testing_support
