/*
 * Builds the kids' cage from its door rig, stands one to four kids in a row inside, and hands the
 * door and the kids' parent to the Cagedoor component. CageKids finds the kids again through the
 * child name "kids" that BuildCage gives their parent, so the two must keep that name in step.
 */
#include "game/content/prefabs/CagePrefab.h"

#include "engine/core/Log.h"
#include "game/characters/Cagedoor.h"
#include "game/content/prefabs/KidPrefab.h"
#include "game/look/Rigs.h"

#include <algorithm>

namespace game::prefabs {

using engine::GameObject;
using engine::Vec3;

GameObject* BuildCage(engine::Transform* parent, int kidCount) {
    if (kidCount < 1 || kidCount > 4) {
        engine::Debug::Log("a cage holds 1 to 4 kids; " + std::to_string(kidCount) + " was asked for, so it holds " +
                           std::to_string(std::clamp(kidCount, 1, 4)));
        kidCount = std::clamp(kidCount, 1, 4);
    }
    GameObject* cage = rigs::BuildCageDoor(parent);
    GameObject* kids = GameObject::Create("kids", cage->transform());
    const float spacing = 0.62f;
    for (int i = 0; i < kidCount; ++i) {
        GameObject* kid = BuildKid(kids->transform(), i);
        // Centres the row on x = 0: three kids stand at -0.62, 0 and 0.62, two at -0.31 and 0.31.
        const float x = (float(i) - float(kidCount - 1) * 0.5f) * spacing;
        kid->transform()->SetLocalPosition(Vec3(x, 0.0f, 0.25f));
        // Facing the door, toward the father.
        kid->transform()->SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    }
    auto* door = cage->AddComponent<Cagedoor>();
    door->childDoorObj = cage->transform()->Find("door") ? cage->transform()->Find("door")->gameObject() : nullptr;
    door->allKidsParentObj = kids;
    return cage;
}

std::vector<GameObject*> CageKids(GameObject* cage) {
    std::vector<GameObject*> out;
    // A null cage, or one without a "kids" child, gives an empty list.
    if (!cage) return out;
    engine::Transform* kids = cage->transform()->Find("kids");
    if (!kids) return out;
    for (engine::Transform* k : kids->children()) out.push_back(k->gameObject());
    return out;
}

}  // namespace game::prefabs
