// The father's controller: taps to walking along the navigation mesh, the chase of a tapped
// guard, the destination marker and the path line, what his trigger volume meets (gates, the
// reward area, the finish, coins, balls, guards and their firing ranges), and his death and
// bullet-hit sequences.
//
// It sits on the father's root object, which also carries the NavMeshAgent that moves him,
// the LineRenderer of the path, a kinematic Rigidbody and the trigger collider whose contacts
// arrive here.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/Father.h"

#include <string>

namespace engine {
class Animator;
class LineRenderer;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

class PlayerController : public engine::Behaviour, public game::Father {
public:
    static inline engine::Ref<PlayerController> _mainInstance;
    static PlayerController* _instance();

    // The destination marker: an object of the scene that is moved and shown, never copied.
    engine::Ref<engine::GameObject> clickMarkerPrefab;
    // The guard being chased.
    engine::Ref<engine::Transform> autoTarget;
    bool isAutoTargetSelected = false;
    // A bullet-hit sequence is running.
    bool isEnemyShooting = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void InitialisationFunc();
    void PlatformIndipendentInputsFunc();
    void ClickToMove();
    void SetDestination(engine::Vec3 target);
    void DrawPath();

    void GameOverAtPlayerSideFunc();
    void LevelFinishCallFunc(int rewardNumber);
    // The timed sequence for `purpose` ("gameovercall", "getbullethit"); the caller starts it
    // and owns it. Any other purpose waits a frame and ends.
    engine::Coroutine DelayFunc(std::string purpose);

    // --- what the rest of the level asks of him (PlayerControllerFather.cpp) ---
    engine::Transform* FatherTransform() override;
    void DropAutoTarget() override;
    engine::Coroutine FallAndLose() override;

    engine::NavMeshAgent* agent() const { return agent_.get(); }
    // A death of this attempt has begun: the finish no longer counts.
    bool isDying() const { return dying_; }
    engine::LineRenderer* line() const { return line_.get(); }

    // The ray of a tap at `screenPoint` (pixels) through the main camera, against what a
    // player means to tap: solid things (the ground, guards, obstacles), never trigger
    // volumes (ranges, the detector, pickups' sensors) nor the layer taps ignore.
    static bool TapRaycast(engine::Vec3 screenPoint, engine::RaycastHit& hit);
    // The pointer went down on the fire control (its handler is "FireBulletFunc").
    static bool PressIsOnFireControl();

    // The multiplier of a reward gate's name: N for "Nx" with N from 2 to 25, else 0.
    static int MultiplierOfGateName(const std::string& name);

private:
    void FinishReachedFunc();
    // The father stops where he is and plays his death (once per attempt).
    void BeginDeath();
    // The agent stops dead where the father stands: no path left, no braking run.
    void StopWhereHeStands();
    // A tap whose ray met no collider: the nearest reachable point, or the "x" of a miss.
    void TapOffTrackFunc(engine::Vec3 screenPoint);
    engine::Vec3 AgentDestination() const;

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::LineRenderer> line_;
    engine::Ref<engine::Rigidbody> body_;
    // Until the agent is first sent somewhere it wants to be where it stands.
    bool destinationGiven_ = false;
    bool dying_ = false;
};
