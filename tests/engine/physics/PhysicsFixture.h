// A world with a physics system stepping once per frame (50 frames a second), builders for
// the usual bodies, and a behaviour that writes every contact callback into one shared log.
#pragma once

#include "engine/core/Collision.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Logs "<object>:<Callback>:<other object>" for every contact callback it gets.
struct ContactRecorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    // Runs after logging, for tests that act inside a callback.
    std::function<void(const std::string& callback, Collider* other)> react;
    Collision lastCollision;

    void Record(const char* callback, Collider* other) {
        if (log) log->push_back(gameObject()->name + ":" + callback + ":" + other->gameObject()->name);
        if (react) react(callback, other);
    }
    void OnTriggerEnter(Collider* o) override { Record("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Record("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Record("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Record("CollisionEnter", c.collider);
    }
    void OnCollisionStay(const Collision& c) override {
        lastCollision = c;
        Record("CollisionStay", c.collider);
    }
    void OnCollisionExit(const Collision& c) override {
        lastCollision = c;
        Record("CollisionExit", c.collider);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    World world;
    PhysicsSystem physics;
    std::vector<std::string> log;

    PhysicsFixture() {
        world.AddSystem(&physics);
        Physics::gravity = Vec3(0.0f, -9.81f, 0.0f);
        Physics::queriesHitTriggers = true;
    }
    ~PhysicsFixture() override {
        Physics::gravity = Vec3(0.0f, -9.81f, 0.0f);
        Physics::queriesHitTriggers = true;
    }

    // One frame of 1/50 s: exactly one fixed step of 0.02 s.
    void Step(int frames = 1) { world.Advance(frames, 50.0); }

    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1.0f), bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }
    GameObject* Ball(const std::string& name, Vec3 pos, float radius = 0.5f, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }
    Rigidbody* Body(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    ContactRecorder* Record(GameObject* go) {
        auto* r = go->AddComponent<ContactRecorder>();
        r->log = &log;
        return r;
    }

    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
    // The log without the stays, which repeat every step.
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (auto& e : log) {
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        }
        return out;
    }
    size_t IndexOf(const std::string& entry) const {
        return size_t(std::find(log.begin(), log.end(), entry) - log.begin());
    }
};

}  // namespace physics_test
