// A component: a piece of an object (its transform, a collider, a renderer, a behaviour).
// Every component has an enabled flag; the engine tells it when it wakes, is enabled or
// disabled (its own flag or its object's activity) and is destroyed.
#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle hooks. Awake once, the first time the object is active; OnEnable / OnDisable on
    // every change of "active and enabled"; OnDestroy once when destruction runs (if awoken).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool isAwake() const { return awake_; }
    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
};

}  // namespace engine
