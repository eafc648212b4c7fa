// A world with a running tween system, and the angle readers the tween tests share.
#pragma once

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tweentest {

struct TweenTest : ::testing::Test {
    engine::World world;
    engine::TweenSystem tweens{world};

    engine::GameObject* Make(engine::Vec3 position = engine::Vec3(0.0f), const char* name = "obj") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }
};

// Offsets are taken off and put back each frame, so values come back to within rounding.
#define EXPECT_VEC3_NEAR(a, b, eps)                                     \
    do {                                                                \
        const engine::Vec3 va_ = (a), vb_ = (b);                        \
        EXPECT_NEAR(va_.x, vb_.x, eps) << #a;                           \
        EXPECT_NEAR(va_.y, vb_.y, eps) << #a;                           \
        EXPECT_NEAR(va_.z, vb_.z, eps) << #a;                           \
    } while (0)

// The angle of a rotation about one axis, in [0, 360).
inline float AngleAbout(engine::Quat q, int axis) {
    float s = axis == 0 ? q.x : axis == 1 ? q.y : q.z;
    float deg = 2.0f * std::atan2(s, q.w) * engine::Mathf::Rad2Deg;
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
}

// Shortest difference between two angles in degrees, in [0, 180].
inline float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace tweentest
