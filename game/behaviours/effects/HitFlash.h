// A hit's flash on a character: every body part glows for a moment, then wears its own
// material again (shared materials stay shared, so the level's recolouring still reaches it).
// Added to the character's model on the first hit.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

class HitFlash : public engine::Behaviour {
public:
    engine::Color glow = engine::Color(1.0f, 0.25f, 0.2f, 1.0f);
    float seconds = 0.14f;

    // Starts (or restarts) the flash.
    void Flash();
    bool flashing() const { return left_ > 0.0f; }

    void Update() override;
    void OnDestroy() override;

private:
    struct Worn {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::MaterialRef material;
        bool instance = false;
    };
    void Restore();
    std::vector<Worn> worn_;
    float left_ = 0.0f;
};
