// Moves every enabled NavMeshAgent once per frame. Agents move by their transform, so the
// system runs in OnAnimate: after Update and the timed sequences (where game code sets
// destinations and crosses links by hand) and before LateUpdate (where cameras follow).
//
// One system per world; the newest one is current, and agents enabled while it exists
// register with it.
#pragma once

#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;
namespace detail {
class LocalAvoidance;
}

class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();  // becomes current and takes the agents already enabled
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* current();

    void OnAnimate(float deltaTime) override;
    // The agents' step on its own (what OnAnimate runs).
    void UpdateAgents(float deltaTime);

    size_t agentCount() const;

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    detail::LocalAvoidance& avoidance() { return *avoidance_; }

    std::vector<NavMeshAgent*> agents_;
    std::unique_ptr<detail::LocalAvoidance> avoidance_;
    bool updating_ = false;
    bool holes_ = false;
    NavigationSystem* previous_ = nullptr;
};

}  // namespace engine
