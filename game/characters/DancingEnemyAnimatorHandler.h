// A crowd character that only dances, in a colour picked from the level's palette. Also home
// of the outfit rule that both kinds of crowd character follow.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
}

class DancingEnemyAnimatorHandler : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    // Filled from the rig's "hat0".."hat4" and "tool0".."tool3" when left empty in the scene.
    std::vector<engine::Ref<engine::GameObject>> ai_Hats;
    std::vector<engine::Ref<engine::GameObject>> ai_Tools;
    int totalDifferentLevels = 0;
    int currentLevelsRepeatCycleCount = 0;

    // Shared by every crowd character of both kinds.
    static inline int randomAnimNum = 2;
    static inline int randomColorNum = 2;
    static inline int hammerOrRinge = 0;

    void Awake() override;
    void Start() override;

    // Zero-based place of item `serialwiseNumOfX` (counted from 1) in a cycle of `routineOfX`.
    int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) const;
    void SetAiRandomAnimAndColorFunc();

    // Hides every accessory, then shows the ones the current level calls for.
    static void ApplyLevelAccessories(const std::vector<engine::Ref<engine::GameObject>>& hats,
                                      const std::vector<engine::Ref<engine::GameObject>>& tools);
    static int SerialwisePlace(int serialwiseNumOfX, int routineOfX);
    // The rig's outfit objects, for handlers whose lists were left empty.
    static void FillFromRig(engine::GameObject* character, std::vector<engine::Ref<engine::GameObject>>& hats,
                            std::vector<engine::Ref<engine::GameObject>>& tools);
};
