/*
 * Reads the progress bar, the main camera and the coloured gates from the current scene and turns
 * them into JSON. Each section looks up its own objects on every call and changes none of them. A
 * missing bar or camera gives null, while a scene without gates gives an empty array. Numbers that
 * would carry float noise are rounded to four decimals, and enumerations are printed by name.
 */
#include "game/debug/StateDumpSections.h"

#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/RotateAround.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/core/StaticChecks.h"
#include "game/progress/LevelProgressHandler.h"

#include <cmath>

namespace game {

namespace {

// Scales, rounds and scales back in double: 1.23456 becomes 12345.6, then 12346, then 1.2346.
nlohmann::json Vec(engine::Vec3 v) {
    auto r = [](float f) { return std::round(double(f) * 1e4) / 1e4; };
    return {r(v.x), r(v.y), r(v.z)};
}

// The switch has no default, which lets a compiler warn when a theme is added without a name. The
// return after it covers values outside the enumeration.
const char* ThemeName(LevelProgressHandler::ProgressBarTheme t) {
    switch (t) {
        case LevelProgressHandler::ProgressBarTheme::thememultiColorStyleZero0: return "thememultiColorStyleZero0";
        case LevelProgressHandler::ProgressBarTheme::themeSingleColorStyleOne1: return "themeSingleColorStyleOne1";
        case LevelProgressHandler::ProgressBarTheme::themeSingleColorStyleTwo2: return "themeSingleColorStyleTwo2";
    }
    return "unknown";
}

const char* ColorName(ColorCode c) {
    switch (c) {
        case ColorCode::red: return "red";
        case ColorCode::green: return "green";
        case ColorCode::blue: return "blue";
    }
    return "unknown";
}

}  // namespace

nlohmann::json ProgressBarSection() {
    LevelProgressHandler* bar = LevelProgressHandler::_instance();
    if (!bar) return nullptr;
    nlohmann::json j;
    j["shown"] = bar->levelProgressBarParent && bar->levelProgressBarParent->activeInHierarchy();
    const engine::Image* fill = bar->levelProgressBarFillImage.get();
    // Without a fill image the fill reads 0 and the colour below is null, so the colour tells a
    // missing image from an empty bar.
    j["fill"] = fill ? std::round(double(fill->fillAmount()) * 1e4) / 1e4 : 0.0;
    // The target is a static value, separate from the image's own fill, so the two can differ
    // within one dump.
    j["target"] = std::round(double(LevelProgressHandler::currentFillAmount) * 1e4) / 1e4;
    j["current"] = bar->levelProgressBarCurrentLevelTxt ? nlohmann::json(bar->levelProgressBarCurrentLevelTxt->text) : nullptr;
    j["next"] = bar->levelProgressBarNextLevelTxt ? nlohmann::json(bar->levelProgressBarNextLevelTxt->text) : nullptr;
    j["theme"] = ThemeName(LevelProgressHandler::currentProgressBarTheme);
    if (fill) {
        const engine::Color c = fill->color;
        j["color"] = {c.r, c.g, c.b, c.a};
    } else {
        j["color"] = nullptr;
    }
    return j;
}

nlohmann::json CameraSection() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    engine::GameObject* o = cam->gameObject();
    // This stays the answer when neither component on the camera claims it, including a follow
    // component that has canFollowPlayer off.
    const char* mode = "fixed";
    bool shaking = false;
    // The orbit camera circles while the level is finished and control is off.
    if (o->GetComponent<RotateAround>() && StaticChecks::isLevelFinish && !StaticChecks::canManualControl) {
        // Orbiting is tested first, so it wins when the camera also carries an active follow
        // component.
        mode = "orbiting";
    } else if (auto* follow = o->GetComponent<CameraFollow>(); follow && follow->canFollowPlayer) {
        mode = "following";
        // Shake is read only in following mode; in the other modes it is reported as false.
        shaking = follow->shakeDuration > 0.0f;
    }
    return {{"main", o->name}, {"mode", mode}, {"position", Vec(o->transform()->position())}, {"shaking", shaking}};
}

nlohmann::json ObstaclesSection() {
    nlohmann::json out = nlohmann::json::array();
    // World::Current needs a world to return, so this test must come first.
    if (!engine::World::HasCurrent()) return out;
    for (ObstacleAnimController* gate : engine::World::Current().FindObjectsOfType<ObstacleAnimController>()) {
        // A gate without an animator is still listed, as closed.
        const engine::Animator* a = gate->_animator.get();
        out.push_back({{"name", gate->gameObject()->name},
                       {"color", ColorName(gate->obstacleColorCode)},
                       {"open", a ? a->GetBool("open") : false},
                       {"position", Vec(gate->transform()->position())}});
    }
    return out;
}

}  // namespace game
