// The boss's own health bar: his name and a bar in his purple, floating over his head while he
// is awake or wounded (clamped inside the screen), apart from the father's heart bar. Each hit on him
// punches the bar and flashes him white, so a player sees every shot land.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Boss;

class BossHealthBar : public engine::Behaviour {
public:
    static constexpr const char* kBossName = "BIG BRUNO";
    engine::Ref<engine::GameObject> panel;  // what shows and moves (a child of this object)
    engine::Ref<engine::Image> fill;        // a filled image, 0..1
    engine::Ref<engine::Text> label;
    float headroom = 1.2f;  // metres above his hit box's top

    void LateUpdate() override;

private:
    float lastHealth_ = -1.0f;
    double lastPunch_ = -1.0;
};
