// Dresses the father's model in the selected skin, and again whenever the selection changes
// (buying or choosing a skin in the menu shows on him at once).
#pragma once

#include "engine/core/Behaviour.h"

class FatherSkinDresser : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    int shownSkin() const { return shown_; }

private:
    int shown_ = -1;
};
