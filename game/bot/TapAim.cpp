/*
 * Finds a screen point whose tap ray lands where the bot wants it. Both aiming functions project a
 * world point, reject it through TapPointFree, then cast PlayerController's own tap ray and judge
 * what it met. AimAtGuard tries fixed heights on the body, while AimAt corrects its aim point from
 * each landing. The result is usable when ok is set; otherwise why tells what stopped the attempt.
 */
#include "game/bot/TapAim.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UISystem.h"
#include "game/player/PlayerController.h"

#include <cmath>

namespace game::bot {

namespace {

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

bool TapPointFree(engine::Vec2 s) {
    if (s.x < kTapMargin || s.y < kTapMargin) return false;
    if (s.x > float(engine::Screen::width()) - kTapMargin || s.y > float(engine::Screen::height()) - kTapMargin)
        return false;
    return engine::UISystem::ButtonAt(s) == nullptr;
}

TapAim AimAtGuard(const engine::GameObject* guard) {
    TapAim aim;
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !guard) {
        aim.why = "no main camera";
        return aim;
    }
    const engine::Vec3 base = guard->transform()->position();
    // Another height may clear a button or cover that hides the first. When all three fail, why
    // keeps the reason from the last one, 0.6.
    for (float h : {1.0f, 1.4f, 0.6f}) {
        const engine::Vec3 sp = cam->WorldToScreenPoint(base + engine::Vec3(0.0f, h, 0.0f));
        // sp.z is the depth in front of the camera; a point nearer than the near plane has no
        // usable screen position, so the search ends here.
        if (sp.z <= cam->nearClipPlane) {
            aim.why = "behind the camera";
            return aim;
        }
        const engine::Vec2 screen(sp.x, sp.y);
        if (!TapPointFree(screen)) {
            aim.why = "off screen or under a button";
            continue;
        }
        engine::RaycastHit hit;
        if (!PlayerController::TapRaycast(sp, hit) || !hit.collider) {
            aim.why = "the ray meets nothing";
            continue;
        }
        if (hit.collider->gameObject() == guard) {
            aim.ok = true;
            aim.hitsEnemy = true;
            aim.screen = screen;
            aim.landing = engine::Vec3(hit.point.x, 0.05f, hit.point.z);
            aim.why.clear();
            return aim;
        }
        aim.why = "something else covers him";
    }
    return aim;
}

TapAim AimAt(engine::Vec3 target, float tolerance) {
    TapAim aim;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        aim.why = "no main camera";
        return aim;
    }
    // Walk the aim point until the ray lands on the target: a trigger or a wall in front of
    // the target catches the ray short of it, so aim beyond by the shortfall.
    engine::Vec3 aimPoint = target;
    for (int attempt = 0; attempt < 4; ++attempt) {
        engine::Vec3 sp = cam->WorldToScreenPoint(aimPoint);
        if (sp.z <= cam->nearClipPlane) {
            aim.why = "behind the camera";
            return aim;
        }
        engine::Vec2 screen(sp.x, sp.y);
        if (!TapPointFree(screen)) {
            aim.why = "off screen or under a button";
            return aim;
        }
        engine::RaycastHit hit;
        if (!PlayerController::TapRaycast(sp, hit)) {
            aim.why = "the ray meets nothing";
            return aim;
        }
        engine::Vec3 landing(hit.point.x, 0.05f, hit.point.z);
        engine::GameObject* hitObj = hit.collider ? hit.collider->gameObject() : nullptr;
        // Filled in before the verdict, so a failed aim still shows where its last ray landed.
        aim.screen = screen;
        aim.landing = landing;
        aim.hitsEnemy = hitObj && hitObj->CompareTag("Enemy");
        // A landing within tolerance is still refused when it is on an enemy, since that tap would
        // start a chase instead of a walk.
        if (FlatDistance(landing, target) <= tolerance && !aim.hitsEnemy) {
            aim.ok = true;
            aim.why.clear();
            return aim;
        }
        aim.why = "the ray lands " + std::to_string(FlatDistance(landing, target)) + " m off";
        // The shortfall is added to the current aim point, not to the target, so corrections build
        // up. For a target at x 10 and a landing at 9, the next aim is at 11.
        aimPoint += engine::Vec3(target.x - landing.x, 0.0f, target.z - landing.z);
    }
    return aim;
}

}  // namespace game::bot
