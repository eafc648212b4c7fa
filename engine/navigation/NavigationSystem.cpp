/*
 * Keeps the list of registered agents and steps them in two passes: each agent first enters itself
 * into the avoidance data, and once that is built each one ticks against the same snapshot. An
 * agent can unregister while the update runs, so removal then only blanks its slot, and the list
 * is compacted at the end.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/internal/LocalAvoidance.h"

#include <algorithm>

namespace engine {

namespace {
NavigationSystem* g_currentSystem = nullptr;
}

NavigationSystem::NavigationSystem() : avoidance_(std::make_unique<detail::LocalAvoidance>()) {
    previous_ = g_currentSystem;
    g_currentSystem = this;
    if (World::HasCurrent()) {
        for (NavMeshAgent* a : World::Current().FindObjectsOfType<NavMeshAgent>()) {
            // An agent that already has a system stays with it.
            if (a->isActiveAndEnabled() && !a->system_) {
                a->system_ = this;
                Register(a);
            }
        }
    }
}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) {
        if (a) a->Detach(this);
    }
    if (g_currentSystem == this) g_currentSystem = previous_;
    if (World::HasCurrent()) World::Current().RemoveSystem(this);
}

NavigationSystem* NavigationSystem::current() { return g_currentSystem; }

void NavigationSystem::OnAnimate(float deltaTime) { UpdateAgents(deltaTime); }

void NavigationSystem::UpdateAgents(float deltaTime) {
    updating_ = true;
    // Everyone is seen where they stood at the start of the update, whoever moves first.
    avoidance_->Clear();
    for (NavMeshAgent* a : agents_) {
        if (a) a->AvoidanceEntry(*avoidance_);
    }
    avoidance_->Build();
    // Loops by index and rereads the size, because an agent registered during a Tick may
    // reallocate the vector and would invalidate iterators.
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (NavMeshAgent* a = agents_[i]) a->Tick(deltaTime);
    }
    updating_ = false;
    if (holes_) {
        agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
        holes_ = false;
    }
}

size_t NavigationSystem::agentCount() const {
    return size_t(std::count_if(agents_.begin(), agents_.end(), [](NavMeshAgent* a) { return a != nullptr; }));
}

void NavigationSystem::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
    auto it = std::find(agents_.begin(), agents_.end(), agent);
    if (it == agents_.end()) return;
    // Erasing during the update would shift the next agent into the slot just visited, and the
    // loop would skip it.
    if (updating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        agents_.erase(it);
    }
}

}  // namespace engine
