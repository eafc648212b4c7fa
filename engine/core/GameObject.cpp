/*
 * Passes object creation, activity changes and new components on to the current world, and
 * searches that world's objects. Searches are linear and skip objects that are inactive or about
 * to be destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool value) {
    // An object awaiting destruction still records the flag, but the world is not told.
    if (activeSelf_ == value || destroyPending_) {
        activeSelf_ = value;
        return;
    }
    activeSelf_ = value;
    World::Current().OnActiveChanged(this);
}

// The topmost ancestor's index is the one that counts, so children follow their root whatever
// their own field says.
int GameObject::sceneIndex() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->sceneIndex_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Back pointer and ownership are set before the world is told, so code reached from
    // OnComponentAdded can already use gameObject() and find the component.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::Current().OnComponentAdded(raw);
}

GameObject* GameObject::Find(std::string_view n) {
    for (GameObject* go : World::Current().objects()) {
        if (!go->destroyPending_ && go->activeInHierarchy_ && go->name == n) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* go : World::Current().objects()) {
        if (!go->destroyPending_ && go->activeInHierarchy_ && go->tag == t) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Current().objects()) {
        if (!go->destroyPending_ && go->activeInHierarchy_ && go->tag == t) out.push_back(go);
    }
    return out;
}

}  // namespace engine
