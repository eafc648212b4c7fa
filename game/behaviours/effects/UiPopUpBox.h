// The pop-up message box's manners: it never sits over a control of the screen under it, and
// its icon says whether the news is good.
//
// The box's body lets taps through to what is under it (only its close button catches them),
// and it is placed, every frame it shows, where it covers no button a player can see and
// reach: at its usual place low on the screen when that is free, else under the top edge,
// else the first free height between the two. When no height is free it takes the one that
// covers least.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class UiPopUpBox : public engine::Behaviour {
public:
    float bottom = 74.0f;    // canvas units from the bottom edge to the box: its usual place
    float topInset = 56.0f;  // kept clear at the top (a phone's notch)
    float gap = 8.0f;        // canvas units kept between the box and any control

    engine::Ref<engine::Text> message;
    engine::Ref<engine::GameObject> goodIcon;    // shown for the texts of `goodNews`
    engine::Ref<engine::GameObject> noticeIcon;  // shown for every other text
    std::vector<std::string> goodNews;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void ShowTone();
    void Place();
};
