/*
 * Sets up a crowd dancer once, when it starts: an outfit by level, then a dance and mesh colours.
 * Awake finds the animator and fills the outfit lists, which Start needs before it hides and shows
 * accessories. The outfit code is static and works on the lists passed in, so another handler can
 * call it with its own. The dance number and the tool choice are static too, so a change reaches
 * each dancer that reads them afterwards.
 */
#include "game/characters/DancingEnemyAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/Rigs.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"

#include <string>

using namespace engine;

int DancingEnemyAnimatorHandler::SerialwisePlace(int serialwiseNumOfX, int routineOfX) {
    // An empty list gives a cycle of 0, and returning here avoids a modulo by zero. Otherwise
    // level 12 with five hats gives 11 % 5 = 1.
    if (serialwiseNumOfX <= 0 || routineOfX <= 0) return 0;
    return (serialwiseNumOfX - 1) % routineOfX;
}

int DancingEnemyAnimatorHandler::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) const {
    return SerialwisePlace(serialwiseNumOfX, routineOfX);
}

void DancingEnemyAnimatorHandler::FillFromRig(GameObject* character, std::vector<Ref<GameObject>>& hats,
                                              std::vector<Ref<GameObject>>& tools) {
    // One entry in either list is enough to leave both as they are.
    if (!hats.empty() || !tools.empty()) return;
    const game::rigs::CrowdOutfit outfit = game::rigs::FindCrowdOutfit(character);
    for (GameObject* h : outfit.hats) hats.emplace_back(h);
    for (GameObject* t : outfit.tools) tools.emplace_back(t);
}

void DancingEnemyAnimatorHandler::ApplyLevelAccessories(const std::vector<Ref<GameObject>>& hats,
                                                        const std::vector<Ref<GameObject>>& tools) {
    for (const auto& h : hats)
        if (h) h->SetActive(false);
    for (const auto& t : tools)
        if (t) t->SetActive(false);
    const int level = StaticChecks::currentLevel;
    if (level < 10) return;
    auto show = [](const std::vector<Ref<GameObject>>& list, int index) {
        if (index >= 0 && index < int(list.size()) && list[size_t(index)]) list[size_t(index)]->SetActive(true);
    };
    // The hat count sets the cycle, and place 0 or a place above 4 adds nothing, tools included.
    // With five hats, level 19 gives 18 % 5 = 3: hat 2, the hammerOrRinge tool and tool 3.
    switch (SerialwisePlace(level, int(hats.size()))) {
        case 1:
            show(hats, 0);
            if (level >= 16) show(tools, 3);
            break;
        case 2:
            show(hats, 1);
            if (level >= 16) show(tools, 3);
            break;
        case 3:
            show(hats, 2);
            show(tools, hammerOrRinge);
            if (level >= 19) show(tools, 3);
            break;
        case 4:
            show(hats, 3);
            show(tools, 2);
            if (level >= 21) show(tools, 3);
            break;
        default: break;
    }
}

void DancingEnemyAnimatorHandler::Awake() {
    _animator = gameObject()->GetComponentInChildren<Animator>();
    FillFromRig(gameObject(), ai_Hats, ai_Tools);
}

void DancingEnemyAnimatorHandler::Start() {
    ApplyLevelAccessories(ai_Hats, ai_Tools);
    SetAiRandomAnimAndColorFunc();
}

void DancingEnemyAnimatorHandler::SetAiRandomAnimAndColorFunc() {
    if (_animator) {
        for (int i = 1; i <= 7; ++i) _animator->SetBool("idledance" + std::to_string(i), false);
        _animator->SetBool("fallback1", false);
        _animator->SetBool("fallback2", false);
        if (randomAnimNum >= 1 && randomAnimNum <= 7) _animator->SetBool("idledance" + std::to_string(randomAnimNum), true);
    }
    game::PlayEvents* gm = game::PlayEvents::Current();
    // With no palette the dance is already set and the meshes keep their colour. Past this check
    // there is at least one key to pick from.
    if (!gm || gm->ProgressBarColours().colorKeys.empty()) return;
    const auto& keys = gm->ProgressBarColours().colorKeys;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        if (!child || child->gameObject()->name != "ai_character_mesh") continue;
        auto* renderer = child->gameObject()->GetComponent<MeshRenderer>();
        if (!renderer) continue;
        renderer->material()->SetMainColor(keys[size_t(Random::Range(0, int(keys.size())))].color);
    }
}
