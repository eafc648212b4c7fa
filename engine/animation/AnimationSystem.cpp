#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

AnimationSystem::AnimationSystem() { priority = 0; }

AnimationSystem::AnimationSystem(World& world) : AnimationSystem() {
    world_ = &world;
    world.AddSystem(this);
}

AnimationSystem::~AnimationSystem() {
    if (world_ && World::HasCurrent() && &World::Current() == world_) world_->RemoveSystem(this);
}

void AnimationSystem::OnAnimate(float deltaTime) { UpdateAll(deltaTime); }

void AnimationSystem::UpdateAll(float deltaTime) {
    // Updates only pose rigs and move their own objects: the list cannot change underneath.
    const auto& list = Animator::Enabled();
    for (size_t i = 0; i < list.size(); ++i) {
        Animator* a = list[i];
        if (a->isDestroyPending()) continue;
        a->Update(deltaTime);
    }
}

}  // namespace engine
