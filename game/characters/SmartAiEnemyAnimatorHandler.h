// A crowd character that paces between "left" and "right" markers, drops when a "puck" hits
// it, and dances once the level's outcome is decided. All of them react together through
// StaticChecks::enemyHitted.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

class SmartAiEnemyAnimatorHandler : public engine::Behaviour {
public:
    float initialRotationDirection = 180.0f;
    bool lefthand = false;
    bool righthand = false;
    bool checkAtEnemyHitedFinish = true;
    engine::Ref<engine::Animator> _animator;
    bool canLeftRightTrigger = true;
    bool isGameover = false;
    engine::Quat initialRotation = engine::FromEuler(0.0f, 0.0f, 0.0f);
    // Filled from the rig's "hat0".."hat4" and "tool0".."tool3" when left empty in the scene.
    std::vector<engine::Ref<engine::GameObject>> ai_Hats;
    std::vector<engine::Ref<engine::GameObject>> ai_Tools;
    int totalDifferentLevels = 0;
    int currentLevelsRepeatCycleCount = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) const;
    void InitialisationFunc();
    void AnimationInitSetFunc();
    void DiveRandomAtLevelCompletedFunc();
    void StartRandomDance();
    void StartRandomFailure();
    // "levelFinishCheck", "checkAtLevelEnd", "confirmfailure"; anything else waits a frame.
    engine::Coroutine Delay(std::string purpose);

private:
    void SetBool(const char* name, bool value);
};
