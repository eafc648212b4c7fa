// Fixture for navigation tests: a world with a NavigationSystem, a level root carrying the
// surface, and helpers to place boxes, links and agents and to run frames.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace navtest {

using namespace engine;

class NavTest : public ::testing::Test {
public:
    World world;
    NavigationSystem nav;
    GameObject* level = nullptr;
    NavMeshSurface* surface = nullptr;

    NavTest() {
        world.AddSystem(&nav);
        level = GameObject::Create("Level");
        surface = level->AddComponent<NavMeshSurface>();
    }

    GameObject* Box(NavMeshSourceKind kind, Vec3 position, Vec3 size, Vec3 euler = Vec3(0.0f),
                    Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(kind == NavMeshSourceKind::Walkable ? "ground" : "wall",
                                            parent ? parent : level->transform());
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalEulerAngles(euler);
        go->AddComponent<NavMeshSource>(kind, Vec3(0.0f), size);
        return go;
    }
    GameObject* Ground(Vec3 position, Vec3 size, Vec3 euler = Vec3(0.0f)) {
        return Box(NavMeshSourceKind::Walkable, position, size, euler);
    }
    GameObject* Wall(Vec3 position, Vec3 size, Vec3 euler = Vec3(0.0f)) {
        return Box(NavMeshSourceKind::Obstacle, position, size, euler);
    }

    // A 20 x 20 m floor with its top at y = 0, and a 10 m wall across the middle (x -5..5, z -0.5..0.5).
    void FloorWithWall() {
        Ground(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        Wall(Vec3(0, 1, 0), Vec3(10, 2, 1));
    }

    // Two floors 10 m deep with a 3 m gap between them (z -10..-1.5 and 1.5..10), tops at y = 0.
    void TwoFloorsWithGap() {
        Ground(Vec3(0, -0.5f, -5.75f), Vec3(10, 1, 8.5f));
        Ground(Vec3(0, -0.5f, 5.75f), Vec3(10, 1, 8.5f));
    }

    OffMeshLink* Link(Vec3 start, Vec3 end, bool biDirectional = true) {
        GameObject* go = GameObject::Create("link", level->transform());
        OffMeshLink* l = go->AddComponent<OffMeshLink>();
        l->startPoint = start;
        l->endPoint = end;
        l->biDirectional = biDirectional;
        return l;
    }

    NavMeshBakeResult BakeOk() {
        NavMeshBakeResult r = surface->Bake();
        EXPECT_TRUE(r.ok()) << r.message;
        return r;
    }

    NavMeshAgent* Agent(Vec3 position, const std::string& name = "agent") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<NavMeshAgent>();
    }

    // Runs 60 Hz frames until `done` holds (checked after each frame); false on time-out.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 20.0) {
        const int frames = int(maxSeconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            world.Advance(1);
            if (done()) return true;
        }
        return false;
    }

    static Vec3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }
};

inline float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Standing still with no request outstanding.
inline bool AtRest(const NavMeshAgent* a) { return !a->pathPending() && a->velocity() == Vec3(0.0f); }
// At rest at the end of its path.
inline bool AtRestOrDone(const NavMeshAgent* a) { return AtRest(a) && !a->hasPath() && !a->isOnOffMeshLink(); }

}  // namespace navtest
