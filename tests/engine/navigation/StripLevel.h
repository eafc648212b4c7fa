// The long strip level used by the navigation tests and the bake benchmark: 20 m x 300 m of
// ground in twelve boxes, a slalom of forty walls (some turned), six turned pillars and two
// raised platforms reached by tilted ramps. 62 boxes in all.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshSource.h"

#include <cmath>
#include <string>
#include <vector>

namespace navtest {

struct LevelBox {
    bool walkable = true;
    engine::Vec3 position{0.0f};
    engine::Vec3 size{1.0f};
    engine::Vec3 euler{0.0f};  // degrees
};

inline std::vector<LevelBox> StripLevelBoxes() {
    using engine::Vec3;
    std::vector<LevelBox> boxes;
    for (int i = 0; i < 12; ++i) boxes.push_back({true, Vec3(0.0f, -0.5f, 12.5f + 25.0f * float(i)), Vec3(20, 1, 25)});
    for (int i = 0; i < 40; ++i) {
        const float z = 10.0f + float(i) * 7.2f;
        const float x = (i % 2 ? 4.0f : -4.0f) + float(i % 5) * 0.6f - 1.2f;
        boxes.push_back({false, Vec3(x, 1.0f, z), Vec3(8.0f + float(i % 3), 2.0f, 0.6f),
                         Vec3(0.0f, i % 4 == 0 ? 20.0f : 0.0f, 0.0f)});
    }
    for (int i = 0; i < 6; ++i)
        boxes.push_back({false, Vec3(i % 2 ? -8.0f : 8.0f, 1.0f, 40.0f + float(i) * 45.0f), Vec3(1.5f, 2, 1.5f),
                         Vec3(0, 45, 0)});
    // Platforms 1 m up at the sides, each reached by a ramp rising along +z.
    const float rampAngle = std::atan(1.0f / 6.0f) * engine::Mathf::Rad2Deg;
    const float rampLength = std::sqrt(37.0f);
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 6.5f : -6.5f;
        const float z = i == 0 ? 100.0f : 200.0f;
        boxes.push_back({true, Vec3(x, 0.5f, z + 4.0f), Vec3(5, 1, 8)});
        // Top face through (x, 0.5, z - 3): the ramp's centre sits half its thickness below it.
        const float t = 0.2f, c = std::cos(rampAngle * engine::Mathf::Deg2Rad), s = std::sin(rampAngle * engine::Mathf::Deg2Rad);
        boxes.push_back({true, Vec3(x, 0.5f - 0.5f * t * c, z - 3.0f + 0.5f * t * s), Vec3(5, t, rampLength),
                         Vec3(-rampAngle, 0, 0)});
    }
    return boxes;
}

// Builds the level under a new root object and returns the root.
inline engine::GameObject* BuildStripLevel(const std::string& name = "StripLevel") {
    engine::GameObject* root = engine::GameObject::Create(name);
    int n = 0;
    for (const LevelBox& b : StripLevelBoxes()) {
        engine::GameObject* go = engine::GameObject::Create("box" + std::to_string(n++), root->transform());
        go->transform()->SetLocalPosition(b.position);
        go->transform()->SetLocalEulerAngles(b.euler);
        go->AddComponent<engine::NavMeshSource>(
            b.walkable ? engine::NavMeshSourceKind::Walkable : engine::NavMeshSourceKind::Obstacle, engine::Vec3(0.0f),
            b.size);
    }
    return root;
}

}  // namespace navtest
