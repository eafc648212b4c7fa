// The boss (tag "boss"): swings between two poses, fires a shot every 1.1 s once the detector
// wakes it, and shares one health count with every other boss; its death opens the way on.
// His shots cost the father a quarter of his life each (FatherLife.h), so a father who holds
// FIRE for the 21 s the boss takes to fall, and steps out of the shots that come at him, wins.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <vector>

class Boss : public engine::Behaviour {
public:
    static constexpr float kFullHealth = 250.0f;
    static constexpr float kShotInterval = 1.1f;

    // Hits left, shared by every boss; read by the life bar to size its steps.
    static inline float bossHealth = kFullHealth;
    // A woken boss is being fought (until he falls): the father's life does not refill, and
    // his bar stays up.
    static inline bool fightOn = false;

    float lerpTime = 1.0f;                 // swing rate
    std::vector<engine::Vec3> myAngles;    // the two poses, Euler degrees
    int angleIndex = 0;
    int len = 0;
    float t = 0.0f;
    bool isActive = false;
    engine::TemplateRef enemyBulletPrefab;
    engine::Ref<engine::GameObject> bulletStartPosRef;  // the muzzle
    bool canShot = true;
    engine::Ref<engine::GameObject> pathBlockerWall;

    void Start() override;
    void Update() override;

    void EnableBossLifeBarFunc();
    void DisablePathBlockerWallFunc();
    // What is left of the boss shows on his own bar (BossHealthBar: full at 250 hits left, one
    // step of 1/250 lower per hit, empty at 0, when the next hit kills him), which reads
    // bossHealth every frame; the father's bar is his alone, and hits on the boss never cost
    // the father any life.
    static void BossLifeBarRefreshFunc();
    // The life bar's fill colours: the father's life, and the boss's health.
    static engine::Color FatherBarColor();
    static engine::Color BossBarColor();
    void RotateLerpFunc();
    engine::Coroutine AiShotBullets();
};
