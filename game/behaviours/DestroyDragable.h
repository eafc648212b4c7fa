// The sweeping wall: deletes the pushable props, rings, guards and projectiles it meets, and
// ends the level when it catches the father while he has control.
#pragma once

#include "engine/core/Behaviour.h"

class DestroyDragable : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void CatchFather();
};
