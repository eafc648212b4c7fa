// A stationary gunman (tag "enemyai"): always faces the father and, once the level's detector
// wakes it, fires a slow bullet every 5 s while the player has control.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

class Enemy_Ai_Custom_CK : public engine::Behaviour {
public:
    static constexpr float kShotInterval = 5.0f;

    bool isActive = false;
    engine::Ref<engine::GameObject> enemyGunObject;
    engine::TemplateRef enemyBulletPrefab;
    engine::Ref<engine::GameObject> bulletStartPosRef;  // the muzzle
    bool canShot = true;

    void Start() override;
    void Update() override;
    engine::Coroutine AiShotBullets();
};
