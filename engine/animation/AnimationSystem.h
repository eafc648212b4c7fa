// Updates every enabled animator once per frame, in the animation stage (OnAnimate), before
// the tweens. Make one per world:
//
//   World world;
//   AnimationSystem animation(world);  // adds itself; destroy it before the world
#pragma once

#include "engine/core/World.h"

namespace engine {

class AnimationSystem final : public EngineSystem {
public:
    AnimationSystem();                       // not yet in a world: add it with world.AddSystem
    explicit AnimationSystem(World& world);  // adds itself to `world`
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void OnAnimate(float deltaTime) override;
    // Advances every enabled animator by `deltaTime` seconds.
    static void UpdateAll(float deltaTime);

private:
    World* world_ = nullptr;
};

}  // namespace engine
