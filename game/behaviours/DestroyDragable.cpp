/*
 * Solid contacts and trigger contacts each compare the other object's tag with their own list and
 * destroy it on a match. Both pass the player on to CatchFather, which can end the level.
 */
#include "game/behaviours/DestroyDragable.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/StaticChecks.h"
#include "game/core/FatherLife.h"
#include "game/core/PlayEvents.h"

#include <string_view>

namespace {
// Projectiles are swept only on solid contact, ring and Enemy only through a trigger, so moving a
// tag between the lists changes which contact removes it.
constexpr std::string_view kSweptBySolid[] = {"pushablewhite", "pushablecolorful", "bgdestroyself", "playerbullet",
                                              "enemybullet"};
constexpr std::string_view kSweptByVolume[] = {"pushablewhite", "pushablecolorful", "ring", "Enemy", "bgdestroyself"};

bool TaggedAny(const engine::GameObject* o, const auto& tags) {
    for (std::string_view t : tags) {
        if (o->CompareTag(t)) return true;
    }
    return false;
}
}  // namespace

void DestroyDragable::CatchFather() {
    // Without manual control a catch does nothing: no death is noted and GameOver is not called.
    if (!StaticChecks::canManualControl) return;
    game::life::NoteDeath("sweeper");
    if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->GameOver();
}

void DestroyDragable::OnCollisionEnter(const engine::Collision& c) {
    engine::GameObject* other = c.gameObject;
    if (!other) return;
    if (TaggedAny(other, kSweptBySolid)) engine::Destroy(other);
    if (other->CompareTag("Player")) CatchFather();
}

void DestroyDragable::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* obj = other->gameObject();
    if (TaggedAny(obj, kSweptByVolume)) engine::Destroy(obj);
    // The father's body is a trigger volume, so the wall striking him arrives as one.
    if (obj->CompareTag("Player") && other->isTrigger()) CatchFather();
}
