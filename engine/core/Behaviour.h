// A behaviour: a component with game logic. The engine calls its hooks in the frame order
// documented in World.h. Every hook is a no-op by default.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

#include <cstddef>

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    // Called once, before the first FixedUpdate or Update after the behaviour is enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Immediate-mode GUI pass, after the scene and the UI are drawn.
    virtual void OnGUI() {}

    // Contacts, delivered after each physics step. `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& c) { (void)c; }
    virtual void OnCollisionStay(const Collision& c) { (void)c; }
    virtual void OnCollisionExit(const Collision& c) { (void)c; }

    // Timed sequences owned by this behaviour. The first step runs inside StartCoroutine.
    CoroutineHandle StartCoroutine(Coroutine sequence);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    bool hasStarted() const { return started_; }

private:
    friend class World;
    friend class CoroutineScheduler;
    bool started_ = false;
    bool startQueued_ = false;
    size_t worldIndex_ = size_t(-1);
    size_t coroutineCount_ = 0;
};

}  // namespace engine
