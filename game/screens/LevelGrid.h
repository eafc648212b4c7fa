// The level select's buttons are made the first time its menu opens, not with the scene: a set
// of thousands of levels then costs the start-up and every reload of the gameplay scene nothing,
// and a player who never opens the menu never pays for it. Sits on the menu's object before the
// levels handler, so the handler finds its buttons when it is first enabled.
#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

class UiLevelGrid : public engine::Behaviour {
public:
    // Makes every button and hands them to the levels handler; run once.
    std::function<void()> makeButtons;
    void OnEnable() override;
    bool made() const { return made_; }

private:
    bool made_ = false;
};
