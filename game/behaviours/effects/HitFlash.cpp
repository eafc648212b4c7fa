/*
 * Flash puts a glowing clone on each body part and starts a countdown that Update runs down.
 * Restore then gives back the saved materials, as it also does on destruction.
 */
#include "game/behaviours/effects/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <string>

void HitFlash::Flash() {
    // A hit during a flash only restarts the timer; capturing again would save the glowing clones
    // as originals.
    if (worn_.empty()) {
        for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const std::string& n = r->gameObject()->name;
            // Body parts only (the eyes stay readable); the shadow and the props keep their look.
            if (n.rfind("mesh.", 0) != 0 || n == "mesh.eyeL" || n == "mesh.eyeR" || n == "mesh.eyeShine") continue;
            if (!r->sharedMaterial()) continue;
            worn_.push_back({r, r->sharedMaterial(), r->hasInstanceMaterial()});
            engine::MaterialRef lit = r->sharedMaterial()->Clone();
            lit->SetColor("_EmissionColor", glow);
            r->SetMaterial(lit);
        }
    }
    left_ = seconds;
}

void HitFlash::Update() {
    if (left_ <= 0.0f) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0.0f) Restore();
}

void HitFlash::OnDestroy() { Restore(); }

void HitFlash::Restore() {
    for (Worn& w : worn_) {
        engine::MeshRenderer* r = w.renderer.get();
        // The renderer may have been destroyed during the flash.
        if (!r) continue;
        if (w.instance) {
            r->SetMaterial(w.material);
        } else {
            r->SetSharedMaterial(w.material);
        }
    }
    // Emptying the list makes the next Flash capture the materials worn then.
    worn_.clear();
    left_ = 0.0f;
}
