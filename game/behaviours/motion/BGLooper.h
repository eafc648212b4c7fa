// The far end of a scrolling background strip: each panel that reaches it is sent back to
// the other end, N panel widths away less a sliver so neighbours overlap.
#pragma once

#include "engine/core/Behaviour.h"

class BGLooper : public engine::Behaviour {
public:
    int numBGPanels = 10;

    void OnTriggerEnter(engine::Collider* other) override;
};
