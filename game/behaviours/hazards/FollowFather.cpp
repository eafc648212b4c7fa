#include "game/behaviours/hazards/FollowFather.h"

#include "game/player/PlayerController.h"

namespace game::enemies {

void FollowFather::Follow() {
    if (PlayerController* father = PlayerController::_instance()) {
        transform()->SetPosition(father->transform()->position() + offset);
    }
}

// Before each physics step, so its contacts see where the father is now, and after the frame's
// moves, so it is drawn (and queried) in place.
void FollowFather::FixedUpdate() { Follow(); }
void FollowFather::LateUpdate() { Follow(); }

}  // namespace game::enemies
