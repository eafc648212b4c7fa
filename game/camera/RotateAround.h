// The orbit camera of the finish. It stays off during play; once the level is finished (and
// control is off) it takes over as the main camera, starts above the spot where the follow
// camera was, and circles the father at 20 degrees a second. While it circles it frames the
// family (FamilyFraming): the father on his tower, the tower's foot and the kids' spots stay in
// the middle band of the screen, for a tower of one ball or of twenty and any window shape.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class RotateAround : public engine::Behaviour {
public:
    static inline engine::Ref<RotateAround> _mainInstance;
    static RotateAround* _instance();

    engine::Ref<engine::GameObject> target;  // the father, at start
    bool canOffMainCam = true;  // the hand-over from the main camera is still to be done
    bool onlyOnce = true;       // the starting position is still to be taken

    static constexpr float kDegreesPerSecond = 20.0f;
    static constexpr float kStartHeight = 15.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    static bool Orbiting();
    void FrameTheFamily();
    float distance_ = 0.0f;  // eased toward the framing's distance, so a growing crowd never jolts it
};
