/*
 * Hands coroutine calls to the current world's scheduler, naming this behaviour as the owner when
 * starting or stopping all.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

CoroutineHandle Behaviour::StartCoroutine(Coroutine sequence) {
    // Both conditions must hold; a pending destroy alone does not refuse the sequence.
    if (isDestroyPending() && !IsAlive()) return {};
    return World::Current().coroutines().Start(this, std::move(sequence));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) { World::Current().coroutines().Stop(handle); }

void Behaviour::StopAllCoroutines() { World::Current().coroutines().StopAll(this); }

}  // namespace engine
