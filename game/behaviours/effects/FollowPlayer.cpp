/*
 * Each LateUpdate runs Snap, which moves the object to the father's position plus offset.
 */
#include "game/behaviours/effects/FollowPlayer.h"

#include "engine/core/GameObject.h"
#include "game/core/Father.h"

void FollowPlayer::LateUpdate() { Snap(); }

void FollowPlayer::Snap() {
    game::Father* player = game::Father::Current();
    if (!player) return;
    const engine::Vec3 target = player->FatherTransform()->position() + offset;
    // Starting from the current position leaves switched-off axes unchanged.
    engine::Vec3 p = transform()->position();
    if (followX) p.x = target.x;
    if (followY) p.y = target.y;
    if (followZ) p.z = target.z;
    transform()->SetPosition(p);
}
