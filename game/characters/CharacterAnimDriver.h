// What the father's and the kids' animation drivers share: the refresh that turns the six
// flags into animator parameters, the kicks, the "gethit" sequence and the contacts with the
// stacked balls and with coins. The father's flags are static and the kids' their own, so the
// driver works on pointers to whichever set its character uses.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
class Rigidbody;
class BoxCollider;
class Collider;
struct Collision;
}  // namespace engine

namespace game {

struct CharacterAnimFlags {
    bool* walk = nullptr;
    bool* slide = nullptr;
    bool* jump = nullptr;
    bool* dance = nullptr;
    bool* kick = nullptr;
    bool* die = nullptr;
    bool* danceOnlyOnce = nullptr;
};

// The driver's timed refresh, started once per frame by its character. It reads the flags in
// the order die, walk, dance; the slide branch keeps the box collider low for 0.8 s.
engine::Coroutine RefreshCharacterAnims(CharacterAnimFlags flags, engine::Ref<engine::Animator> animator,
                                        engine::Ref<engine::BoxCollider> collider);

// kick1 or kick2, at random; the other is left as it is.
void KickOn(engine::Animator* animator);
// kick1, then kick2, false.
void KickOff(engine::Animator* animator);

// The character is knocked out: "enemyPop" at its position, the hit sound, "walk" cleared,
// and one frame later the character's object is destroyed.
engine::Coroutine CharacterGetHit(engine::Behaviour* character, bool* isActive, engine::Ref<engine::Animator> animator);

// The death's fall: the body's position is freed and gravity has it. The die clip topples the
// figure backwards from the feet, so the standing collider `box` (when given) lies down with
// it and the body keeps its turn: it drops back off the ball pile and rests flat on the floor,
// instead of turning a second time and burying the figure head first. Without a box every
// constraint goes and a slight tip sets the body toppling.
void FreeCharacterBody(engine::Rigidbody* body, engine::BoxCollider* box = nullptr);

// A stacked ball under the character: touching one means standing on the stack.
void CharacterBallContact(const engine::Collision& c, bool* jump, bool touching);

}  // namespace game
