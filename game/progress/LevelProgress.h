// A progress trigger along the level (tagged "levelprogress"): how far the level is done
// when the father passes it.
#pragma once

#include "engine/core/Behaviour.h"

class LevelProgress : public engine::Behaviour {
public:
    int currentProgress = 0;  // percent, 0 to 100
};
