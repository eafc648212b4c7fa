// The skins' pictures in the menus: every card of the skins menu shows the father rendered in
// its skin (drawn once and cached), the unlock pop-up shows the skin it announces with its
// name, and buying or choosing a skin is celebrated with confetti, a sound and the father's
// picture turning once round. Headless (no renderer) the pictures stay plain colour.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

// On the skins menu: one preview image per skin button, filled when the menu shows; watches
// the selection and the unlocks and celebrates a change.
class UiSkinCards : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> previews;  // index: skin number
    engine::Ref<engine::GameObject> confettiParent;     // over the list
    float turnSeconds = 1.1f;

    void OnEnable() override;
    void Update() override;

    int celebrations() const { return celebrations_; }

private:
    void Fill();
    void Celebrate(int skin, bool bought);
    int lastSelected_ = -1;
    int lastUnlocked_ = -1;
    int turning_ = -1;
    float turnLeft_ = 0.0f;
    int celebrations_ = 0;
};

// On the unlock pop-up: the announced skin's picture and name, set whenever it shows.
class UiUnlockedSkinCard : public engine::Behaviour {
public:
    engine::Ref<engine::Image> preview;
    engine::Ref<engine::Text> name;
    void OnEnable() override;
};

// One confetti piece: flies out, falls, spins, fades and removes itself.
class UiConfettiPiece : public engine::Behaviour {
public:
    engine::Vec2 velocity{0.0f};  // canvas units per second
    float spin = 360.0f;          // degrees per second
    float lifetime = 1.2f;
    void Update() override;

private:
    float age_ = 0.0f;
};

// A burst of confetti pieces at `centre` (canvas units, in `parent`'s space).
void BurstConfetti(engine::Transform* parent, engine::Vec2 centre, int pieces = 28);
// "COWBOY": a skin's name as the menus write it.
std::string SkinDisplayName(int skin);
