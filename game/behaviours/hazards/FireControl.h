// The fire control of the levels with gunmen: a round "FIRE" button at the bottom right of the
// HUD, bound to GameplayManager::FireBulletFunc. A tap fires one shot; holding it fires
// `shotsPerSecond` shots a second, so a boss of 250 hits falls in about 20 s of steady fire.
// It shows only while the player has control in a level that holds a shooter or a boss.
//
// The scene hook "fireControl" (registered with the enemy content) puts it on the gameplay
// canvas and makes the father's gun anchors (bulletSpawnPosRef, bulletDirectionPosRef) ride
// with him, so shots leave from his chest straight down the level.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class FireControl : public engine::Behaviour {
public:
    static constexpr const char* kHandler = "FireBulletFunc";

    float shotsPerSecond = 12.0f;
    // The button object (carries the engine::Button bound to FireBulletFunc).
    engine::Ref<engine::GameObject> button;

    void Update() override;

    // The bound handler: one shot for a tap, unless holding already fired during this press.
    void ClickFunc();
    // Is there anything in the level for the gun (a shooter or a boss still standing)?
    static bool LevelHasGunmen();
    // Shots fired since the scene was built (tests, the dump).
    int shotsFired() const { return shotsFired_; }

private:
    void Fire();

    bool wasPressed_ = false;
    bool firedThisPress_ = false;
    float sinceShot_ = 0.0f;
    float sinceLook_ = 1e9f;
    bool gunmen_ = false;
    int shotsFired_ = 0;
};

namespace game::enemies {
// Registers the scene hook that adds the fire control. Safe to call again.
void RegisterFireControlHook();
}  // namespace game::enemies
