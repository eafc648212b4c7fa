// An endless slow sweep: the object turns about the vertical at 30 degrees a second while
// nodding between -80 and 80 degrees (a period of about 17 s).
#pragma once

#include "engine/core/Behaviour.h"

class CameraMove : public engine::Behaviour {
public:
    void Update() override;
};
