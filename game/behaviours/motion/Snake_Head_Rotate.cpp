#include "game/behaviours/motion/Snake_Head_Rotate.h"

#include "game/behaviours/motion/SpinAxis.h"

void Snake_Head_Rotate::Start() { StartRotateNowFunc(); }

void Snake_Head_Rotate::StartRotateNowFunc() {
    directionString.assign(1, x ? 'x' : y ? 'y' : z ? 'z' : 'x');
    // A restart replaces the running spin rather than adding a second one on top.
    engine::Tween::Stop(spin_);
    spin_ = game::motion::StartSpin(gameObject(), directionString, 360.0f, 500.0f);
}
