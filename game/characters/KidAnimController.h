// A kid waiting in the level's cage. It drives its animator from flags of its own (and one
// death flag shared by every kid) with the father's rules, and walks with its own navigation
// agent: at the finish the player controller sends it to its place, where it dances.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class KidAnimController : public engine::Behaviour {
public:
    static inline engine::Ref<KidAnimController> _mainInstance;
    static KidAnimController* _instance();

    bool walk = false;
    bool slide = false;
    bool jump = false;
    bool dance = false;
    bool kick = false;
    static inline bool die = false;  // shared by every kid

    engine::Ref<engine::Animator> _animator;
    bool danceOnlyOnce = true;
    bool isActive = false;
    float moveSpeed = 1.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;

    void InitialisationFunc();
    void RefreshAnimsFunc();
    void KickOnFunc();
    void KickOffFunc();
    // Walks to `target` and dances there once the level is finished.
    void SetDestination(engine::Vec3 target);
    void DieFunc();
    engine::Coroutine DelayFunc(std::string purpose);

    engine::NavMeshAgent* agent() const { return agent_.get(); }

private:
    engine::Vec3 AgentDestination() const;

    engine::Ref<engine::NavMeshAgent> agent_;
    bool destinationGiven_ = false;
};
