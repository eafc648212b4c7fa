/*
 * Plays a one-shot text animation from a single age counter and then destroys its own object.
 * Start records the position and scale the animation is measured from, so both must be set before
 * it runs. Update recomputes everything from those values and the age, so no error builds up
 * between frames.
 */
#include "game/behaviours/effects/UiFlyText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace {
float CanvasScale(engine::GameObject* o) {
    if (auto* rt = o->GetComponent<engine::RectTransform>()) {
        if (engine::Canvas* c = rt->canvas()) return c->scaleFactor();
    }
    return 1.0f;
}
// Overshoots a little and settles: the pop of a fly text.
float BackOut(float t) {
    const float s = 1.9f;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}
}  // namespace

void UiFlyText::Start() {
    start_ = transform()->position();
    scale_ = transform()->localScale().x;
    if (!GetComponent<engine::CanvasGroup>()) gameObject()->AddComponent<engine::CanvasGroup>();
}

void UiFlyText::Update() {
    age_ += engine::Time::deltaTime();
    const float t = lifetime > 0.0f ? engine::Mathf::Clamp01(age_ / lifetime) : 1.0f;
    const float up = 1.0f - (1.0f - t) * (1.0f - t);  // eases out as it rises
    // `rise` is in canvas units but the position is in screen units: at a canvas scale of 2, a
    // rise of 150 moves 300.
    transform()->SetPosition(start_ + engine::Vec3(0.0f, rise * up * CanvasScale(gameObject()), 0.0f));

    const float pop = popTime > 0.0f ? engine::Mathf::Clamp01(age_ / popTime) : 1.0f;
    // BackOut runs from 0 through about 1.12 to 1, so the text starts at 40% of its scale, peaks
    // near 107% and settles at 100%.
    transform()->SetLocalScale(engine::Vec3(scale_ * (0.4f + 0.6f * BackOut(pop))));
    if (wobbleDegrees != 0.0f) {
        transform()->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, std::sin(age_ * 9.0f) * wobbleDegrees * (1.0f - t)));
    }
    if (auto* g = GetComponent<engine::CanvasGroup>()) {
        g->alpha = t <= holdFraction ? 1.0f : 1.0f - engine::Mathf::InverseLerp(holdFraction, 1.0f, t);
    }
    if (t >= 1.0f) engine::Destroy(gameObject());
}
