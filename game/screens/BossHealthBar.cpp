/*
 * Each LateUpdate picks a boss, places the panel over his head in screen space and sets the fill
 * from the shared Boss::bossHealth. Hits are not reported to it: it compares the health with the
 * value of the last drawn frame, and a drop sets off the punch and the flash.
 */
#include "game/screens/BossHealthBar.h"

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Boss.h"
#include "game/behaviours/effects/HitFlash.h"

#include <algorithm>

namespace {

// The boss nearest the camera that is awake or has been hit, if any.
Boss* AwakeBoss(engine::Camera* cam) {
    Boss* best = nullptr;
    float bestDistance = 1e9f;
    // The health is shared by the whole class, so once it has dropped a boss that is not active
    // qualifies too.
    const bool hit = Boss::bossHealth < Boss::kFullHealth;
    for (Boss* b : engine::FindObjectsOfType<Boss>()) {
        if ((!b->isActive && !hit) || b->gameObject()->isDestroyPending()) continue;
        const float d = glm::distance(b->transform()->position(), cam->transform()->position());
        if (d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void BossHealthBar::LateUpdate() {
    if (!panel) return;
    engine::Camera* cam = engine::Camera::main();
    Boss* boss = cam ? AwakeBoss(cam) : nullptr;
    if (!boss) {
        if (panel->activeSelf()) panel->SetActive(false);
        // Forgets the old health, so the first frame with the next boss is not mistaken for a hit.
        lastHealth_ = -1.0f;
        return;
    }
    float top = 4.0f;
    if (auto* box = boss->GetComponent<engine::BoxCollider>()) top = box->center().y + box->size().y * 0.5f;
    engine::Vec3 sp = cam->WorldToScreenPoint(boss->transform()->position() + engine::Vec3(0.0f, top + headroom, 0.0f));
    // Behind the camera. lastHealth_ is kept here, so damage taken meanwhile shows as a hit when
    // he is back in view.
    if (sp.z <= 0.0f) {
        if (panel->activeSelf()) panel->SetActive(false);
        return;
    }
    if (!panel->activeSelf()) panel->SetActive(true);
    // Inside the screen and under the HUD's top band.
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    sp.x = std::clamp(sp.x, w * 0.25f, w * 0.75f);
    sp.y = std::clamp(sp.y, h * 0.25f, h * 0.8f);
    panel->transform()->SetPosition(engine::Vec3(sp.x, sp.y, 0.0f));

    const float health = std::clamp(Boss::bossHealth / Boss::kFullHealth, 0.0f, 1.0f);
    if (fill) fill->SetFillAmount(health);
    if (lastHealth_ >= 0.0f && health < lastHealth_) {
        // A hit: the bar jumps and the boss flashes white.
        const double now = engine::World::Current().time();
        // Punches are at least 0.2 s apart and last 0.18 s, so one ends before the next begins;
        // the flash below has no such limit.
        if (engine::TweenSystem::Current() && now - lastPunch_ > 0.2) {
            lastPunch_ = now;
            engine::Tween::PunchScale(panel.get(), {.amount = engine::Vec3(0.12f), .time = 0.18f});
        }
        HitFlash* flash = boss->GetComponentInChildren<HitFlash>(true);
        if (!flash) {
            flash = boss->gameObject()->AddComponent<HitFlash>();
            // A pale flash, short: under held fire he flickers rather than turning white.
            flash->glow = engine::Color(0.55f, 0.55f, 0.6f, 1.0f);
            flash->seconds = 0.05f;
        }
        flash->Flash();
    }
    lastHealth_ = health;
}
