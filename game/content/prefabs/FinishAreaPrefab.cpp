/*
 * Builds the finish area as one object tree laid out along local z, from 0 to the end of the
 * ground at 33. The level-end strip stands at 1, the multiplier gates from 5 to 21, the confetti
 * strip at 23.5, the kids' places at 27.2 and the cage at 30.5, with the finish line at
 * kFinishLineZ. The strips are tagged triggers, while the ground, side walls and cage floor feed
 * the navigation mesh.
 */
#include "game/content/prefabs/FinishAreaPrefab.h"

#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/content/prefabs/CagePrefab.h"
#include "game/content/prefabs/ObstaclePrefabs.h"
#include "game/content/prefabs/PrefabLook.h"
#include "game/content/prefabs/PrefabNames.h"
#include "game/content/terrain/FinishDressing.h"
#include "game/progress/FinishRewardManager.h"

#include <string>

namespace game::prefabs {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kGroundEndZ = 33.0f;
constexpr float kCageZ = 30.5f;
constexpr int kMultipliers[] = {2, 3, 5, 10, 20};

// A trigger strip across the whole area, tagged `tag`, at local z `z`.
GameObject* TriggerStrip(engine::Transform* parent, const char* name, const char* tag, float z) {
    GameObject* o = GameObject::Create(name, parent);
    o->tag = tag;
    o->layer = kIgnoreRaycastLayer;
    o->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, z));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The box stands on the ground, 3 high, and is 1 deep around z, so the strip at 1 covers 0.5
    // to 1.5.
    box->SetCenter(Vec3(0.0f, 1.5f, 0.0f));
    box->SetSize(Vec3(kFinishAreaWidth, 3.0f, 1.0f));
    return o;
}

// Gives the collider and the navigation source the same box, so that what bodies touch agrees with
// what agents plan over. The box is offset from the object, which is not moved.
void Solid(GameObject* o, Vec3 center, Vec3 size, engine::NavMeshSourceKind kind) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    o->AddComponent<engine::NavMeshSource>(kind, center, size);
}

}  // namespace

GameObject* BuildFinishArea(engine::Transform* parent, int kidCount) {
    GameObject* area = GameObject::Create("Level_End_Mini_Game_Parent", parent);
    engine::Transform* t = area->transform();
    const float halfW = kFinishAreaWidth * 0.5f;

    GameObject* ground = GameObject::Create("ground", t);
    // Half a unit down with a height of 1, so the walking surface is at y = 0.
    Solid(ground, Vec3(0.0f, -0.5f, kGroundEndZ * 0.5f), Vec3(kFinishAreaWidth, 1.0f, kGroundEndZ),
          engine::NavMeshSourceKind::Walkable);
    AddPiece(ground->transform(), "ground.floor", Shape::Box, PaletteMaterial("ground", Color::Hex(0xF4F1FA)),
             Vec3(0.0f, -0.5f, kGroundEndZ * 0.5f), Vec3(kFinishAreaWidth, 1.0f, kGroundEndZ));
    // The three lanes, in the level's colours.
    const engine::MaterialRef lane = PaletteMaterial("obstacle2", Color::Hex(0x8E7CFF));
    for (float x : FinishRewardManager::kLaneX) {
        // Covers z 1.5 to 23.5, starting beyond the painted level-end strip, which ends at 1.25.
        // Its top is 0.02 above the ground, so the two surfaces do not coincide.
        AddPiece(ground->transform(), "ground.lane", Shape::Box, lane, Vec3(x, 0.01f, 12.5f), Vec3(5.2f, 0.02f, 22.0f),
                 Vec3(0.0f), {.castShadows = false});
    }
    const engine::MaterialRef walls = PaletteMaterial("sideWalls", Color::Hex(0xFF8FB1));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wall = GameObject::Create("sideWall", t);
        // Half the wall's width of 0.6 is added to halfW, so its inner face meets the edge of the
        // ground.
        const Vec3 c(side * (halfW + 0.3f), 0.6f, kGroundEndZ * 0.5f), s(0.6f, 1.2f, kGroundEndZ);
        Solid(wall, c, s, engine::NavMeshSourceKind::Obstacle);
        AddPiece(wall->transform(), "sideWall.look", Shape::Box, walls, c, s);
    }

    GameObject* levelEnd = TriggerStrip(t, "levelEnd", "levelend", 1.0f);
    AddPiece(levelEnd->transform(), "levelEnd.strip", Shape::Box, Colour(Color::Hex(0xFFE27A), Color::Hex(0x8A6A00)),
             Vec3(0.0f, 0.015f, 0.0f), Vec3(kFinishAreaWidth, 0.03f, 0.5f), Vec3(0.0f), {.castShadows = false});

    GameObject* gates = GameObject::Create("rewardGates", t);
    auto* manager = gates->AddComponent<FinishRewardManager>();
    float z = 5.0f;
    for (int m : kMultipliers) {
        GameObject* gate = BuildMultiplierGate(gates->transform(), m);
        gate->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, z));
        // Filled from near to far: 2, 3, 5, 10 and 20 at z 5, 9, 13, 17 and 21.
        manager->rewardXObjs.emplace_back(gate);
        z += 4.0f;
    }

    TriggerStrip(t, "showConfetti", "showconfetti", 23.5f);

    GameObject* finish = TriggerStrip(t, "Finish", "Finish", kFinishLineZ);
    const engine::MaterialRef dark = PaletteMaterial("checker", Color::Hex(0x2A2440));
    const engine::MaterialRef light = PaletteMaterial("white", Color::Hex(0xFFFFFF));
    const int squares = 24;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < squares; ++i) {
            // Centre of square i: the first lies half a square in from one edge, the last half a
            // square in from the other. The two rows, 0.5 deep at z -0.25 and 0.25, together match
            // the trigger's depth of 1.
            const float x = -halfW + (float(i) + 0.5f) * (kFinishAreaWidth / float(squares));
            AddPiece(finish->transform(), "finish.square", Shape::Box, (i + row) % 2 == 0 ? dark : light,
                     Vec3(x, 0.015f, row == 0 ? -0.25f : 0.25f), Vec3(kFinishAreaWidth / float(squares), 0.03f, 0.5f),
                     Vec3(0.0f), {.castShadows = false});
        }
    }

    // Four places, 1.4 apart, are made whatever kidCount is, which covers the most kids BuildCage
    // allows.
    const float places[4] = {-2.1f, -0.7f, 0.7f, 2.1f};
    for (int i = 0; i < 4; ++i) {
        GameObject* place = GameObject::Create("kidPlace" + std::to_string(i), t);
        place->transform()->SetLocalPosition(Vec3(places[i], 0.0f, 27.2f));
    }

    GameObject* cage = BuildCage(t, kidCount);
    cage->name = "Cage";
    cage->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, kCageZ));
    // The cage floor is a step the kids stand on and walk down from.
    GameObject* floor = GameObject::Create("cageFloor", t);
    // This object stays at the area's origin, so the cage's z goes into the box instead and must
    // follow kCageZ. The box covers z 29.1 to 31.9 with its top at 0.2, and adds a navigation
    // surface without a collider.
    floor->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable, Vec3(0.0f, 0.1f, kCageZ),
                                               Vec3(3.2f, 0.2f, 2.8f));
    // Dressed when the level starts, by its theme unless a FinishDressing says otherwise.
    area->AddComponent<terrain::FinishDressingLook>();
    return area;
}

}  // namespace game::prefabs
