#include "game/behaviours/effects/FollowPlayer.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerController.h"

void FollowPlayer::LateUpdate() { Snap(); }

void FollowPlayer::Snap() {
    PlayerController* player = PlayerController::_instance();
    if (!player) return;
    const engine::Vec3 target = player->transform()->position() + offset;
    engine::Vec3 p = transform()->position();
    if (followX) p.x = target.x;
    if (followY) p.y = target.y;
    if (followZ) p.z = target.z;
    transform()->SetPosition(p);
}
