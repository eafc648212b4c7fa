// A stationary gunman (tag "enemyai"): always faces the father and, once the level's detector
// wakes it, fires a slow bullet every 5 s while the player has control and has not yet
// walked past him (down the level, +z).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

class Enemy_Ai_Custom_CK : public engine::Behaviour {
public:
    static constexpr float kShotInterval = 5.0f;
    // The father counts as past the gunman once he is this far beyond him down the level.
    static constexpr float kPassedBy = 0.5f;

    bool isActive = false;
    engine::Ref<engine::GameObject> enemyGunObject;
    engine::TemplateRef enemyBulletPrefab;
    engine::Ref<engine::GameObject> bulletStartPosRef;  // the muzzle
    bool canShot = true;

    void Start() override;
    void Update() override;
    engine::Coroutine AiShotBullets();
    bool FatherHasPassed() const;
};
