// The father's pile of balls as a ball on it sees it: a ball that strikes an obstacle asks the
// pile to lose one. The pile's controller answers it; Current() is null while there is none.
#pragma once

#include "game/core/Located.h"

namespace game {

class BallPile : public Located<BallPile> {
public:
    virtual void LoseOneBall() = 0;

protected:
    ~BallPile() = default;
};

}  // namespace game
