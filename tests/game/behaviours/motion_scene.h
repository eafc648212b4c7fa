// A bare world for the motion and text behaviours: tweens, input, physics and the UI pass.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/core/StaticChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace motion_test {

struct MotionScene : ::testing::Test {
    engine::World world;
    engine::TweenSystem tweens{world};
    engine::InputSystem input;
    engine::PhysicsSystem physics;
    engine::UISystem ui;

    void SetUp() override {
        StaticChecks::ResetToLaunchValues();
        engine::Input::Reset();
        engine::Random::InitState(7);
        world.AddSystem(&input);
        world.AddSystem(&physics);
        world.AddSystem(&ui);
    }
    void TearDown() override {
        world.DestroyAllObjects();
        StaticChecks::ResetToLaunchValues();
    }
};

// Degrees between two rotations.
inline float AngleBetween(engine::Quat a, engine::Quat b) {
    const float d = std::fabs(glm::dot(a, b));
    return glm::degrees(2.0f * std::acos(std::fmin(1.0f, d)));
}

// True when `q` leaves `axis` where it is (a turn about that axis) and has turned at all.
inline bool TurnsAbout(engine::Quat q, engine::Vec3 axis) {
    return glm::length(q * axis - axis) < 1e-3f && AngleBetween(q, engine::FromEuler(0.0f, 0.0f, 0.0f)) > 1.0f;
}

}  // namespace motion_test
