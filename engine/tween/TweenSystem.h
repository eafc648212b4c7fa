// Runs every tween: advances them once per frame in the animation stage (OnAnimate), on game
// time, and drops those whose object is gone. The Tween:: operations talk to the running
// system (the most recently made one still alive), so make one per world:
//
//   World world;
//   TweenSystem tweens(world);   // adds itself; remove-on-destroy (destroy it before the world)
#pragma once

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();                       // not yet in a world: add it with world.AddSystem
    explicit TweenSystem(World& world);  // adds itself to `world`
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system the Tween:: operations use; null when none exists.
    static TweenSystem* Current();

    void OnAnimate(float deltaTime) override;
    // Advances every tween by `deltaTime` (unscaled ones by `unscaledDeltaTime`).
    void Advance(float deltaTime, float unscaledDeltaTime);

    int liveCount() const;
    void Clear();  // drops every tween at once, no callbacks

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    World* world_ = nullptr;
    TweenSystem* previous_ = nullptr;
};

}  // namespace engine
