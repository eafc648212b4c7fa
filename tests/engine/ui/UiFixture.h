// A world with input and UI systems, a canvas and a screen size, for the UI tests.
#pragma once

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace uitest {

inline constexpr float kEps = 0.01f;

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        world.AddSystem(&input);
        world.AddSystem(&ui);
        canvas = engine::ui::MakeCanvas("Canvas");
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::SetSize(720, 1280);
    }
    engine::Transform* root() const { return canvas->transform(); }
    // A press and release at a screen point, one frame each, through the input queue.
    void Tap(engine::Vec2 p) {
        engine::Input::Push({engine::InputEventType::PointerMove, p, {}});
        engine::Input::Push({engine::InputEventType::PointerDown, p, {}});
        world.Advance(1);
        engine::Input::Push({engine::InputEventType::PointerUp, p, {}});
        world.Advance(1);
    }

    // Systems outlive the world: its teardown still calls them.
    engine::InputSystem input;
    engine::UISystem ui;
    engine::World world;
    engine::GameObject* canvas = nullptr;
};

inline void ExpectNear(engine::Vec2 a, engine::Vec2 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline void ExpectRectNear(const engine::Rect& a, const engine::Rect& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

}  // namespace uitest
