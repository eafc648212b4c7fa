/*
 * Builds coins and lays them out in groups. CoinLine and CoinArc give points at ground level in
 * the group's local space, and BuildCoinLayout puts a coin from BuildCoin at each point, raised to
 * coin height. The order of the points matters in a perfect layout, where the last one gets the
 * specially named coin.
 */
#include "game/content/prefabs/CoinPrefabs.h"

#include "engine/physics/SphereCollider.h"
#include "game/content/prefabs/PrefabLook.h"
#include "game/content/prefabs/PrefabNames.h"
#include "game/progress/CoinHandler.h"
#include "game/progress/PerfectCoin.h"

#include <cmath>

namespace game::prefabs {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

GameObject* BuildCoin(engine::Transform* parent, const char* name) {
    GameObject* coin = GameObject::Create(name, parent);
    coin->tag = "coin";
    coin->layer = kIgnoreRaycastLayer;
    coin->transform()->SetLocalPosition(Vec3(0.0f, kCoinHeight, 0.0f));
    const engine::MaterialRef gold = PaletteMaterial("coin", Color::Hex(0xFFC93A));
    AddPiece(coin->transform(), "coin.face", Shape::Disc, gold, Vec3(0.0f), Vec3(0.75f, 0.75f, 1.2f));
    AddPiece(coin->transform(), "coin.star", Shape::Disc, Colour(Color::Hex(0xFFF1A8), Color::Hex(0x6A5210)),
             Vec3(0.0f), Vec3(0.38f, 0.38f, 1.5f), Vec3(0.0f), {.castShadows = false});
    auto* trigger = coin->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.55f);
    // A trigger reports the touch without blocking whoever walks into the coin.
    trigger->SetIsTrigger(true);
    coin->AddComponent<CoinHandler>();
    return coin;
}

std::vector<Vec3> CoinLine(int count, float spacing) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) out.emplace_back(0.0f, 0.0f, spacing * float(i));
    return out;
}

std::vector<Vec3> CoinArc(int count, float width, float length) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        // With 5 coins, width 2 and length 8, t runs 0, 0.25, 0.5, 0.75, 1, so x is 0, 1.41, 2,
        // 1.41, 0 and z is 0, 2, 4, 6, 8. A single coin sits at the peak, which also avoids
        // dividing by zero.
        const float t = count > 1 ? float(i) / float(count - 1) : 0.5f;
        // Half a sine wave across: the coins lead the father out to one side and back.
        out.emplace_back(width * std::sin(t * engine::Mathf::PI), 0.0f, length * t);
    }
    return out;
}

GameObject* BuildCoinLayout(engine::Transform* parent, const char* name, const std::vector<Vec3>& points, bool perfect) {
    GameObject* group = GameObject::Create(name, parent);
    group->layer = kIgnoreRaycastLayer;
    for (size_t i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        GameObject* coin = BuildCoin(group->transform(), perfect && last ? "perfectcoin" : "coin");
        // Replaces the position BuildCoin set, so the height has to be added again.
        coin->transform()->SetLocalPosition(points[i] + Vec3(0.0f, kCoinHeight, 0.0f));
    }
    if (perfect) group->AddComponent<PerfectCoin>();
    return group;
}

}  // namespace game::prefabs
