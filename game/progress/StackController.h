// The pile of balls the father stands on. Its object's first two children are fixed (where a
// new ball appears, and the pile's base); every child after them is a stacked ball, the
// earliest-added first. A ball picked up goes on top, an obstacle knocks the earliest-added one
// off, and an empty pile kills the father. The G key knocks one off too.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/progress/BallPile.h"
#include "game/progress/BallStackLayout.h"

class StackController : public engine::Behaviour, public game::BallPile {
public:
    static inline engine::Ref<StackController> _mainInstance;
    static StackController* _instance();

    engine::TemplateRef ballPrefab;                  // copied onto the stack
    engine::Ref<engine::GameObject> ballSpawnPosRef;  // where a new ball is placed

    // The two fixed children that come before the balls.
    static constexpr int kFixedChildren = game::kPileFixedChildren;

    void Update() override;

    void StackOneObjFunc();
    void DeStackOneObjFunc();

    int ballCount() const;

    // What a ball on the pile asks of it (StackControllerPile.cpp).
    void LoseOneBall() override;
};
