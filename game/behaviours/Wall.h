// A wall of the level. Whether the father may jump it is recorded per wall; nothing reads it.
#pragma once

#include "engine/core/Behaviour.h"

class Wall : public engine::Behaviour {
public:
    bool canJumpOverThisWall = false;
};
