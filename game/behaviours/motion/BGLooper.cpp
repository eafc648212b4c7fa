/*
 * Moves a panel along x by its box width times the panel count, less a sliver. With a width of 20
 * and 10 panels that is 200 - 2 = 198.
 */
#include "game/behaviours/motion/BGLooper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

void BGLooper::OnTriggerEnter(Collider* other) {
    auto* box = dynamic_cast<BoxCollider*>(other);
    if (!box) {
        Debug::Log("BGLooper: a non-box collider entered the looper; give background panels a BoxCollider");
        return;
    }
    // The count divides the width below, so zero must stop here.
    if (numBGPanels == 0) return;
    const float w = box->size().x;
    const float n = float(numBGPanels);
    Transform* t = other->transform();
    Vec3 p = t->position();
    p.x += w * n - w / n;
    t->SetPosition(p);
}
