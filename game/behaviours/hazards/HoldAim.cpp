/*
 * Sets the pose once, in Start, passing over an animator, "aim" parameter or gun that is absent.
 */
#include "game/behaviours/hazards/HoldAim.h"

#include "engine/animation/Animator.h"

namespace game::enemies {

void HoldAim::Start() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        if (animator->HasParameter("aim")) animator->SetBool("aim", true);
    }
    if (gunPetrol) gunPetrol->SetActive(false);
    if (gunFire) gunFire->SetActive(true);
}

}  // namespace game::enemies
