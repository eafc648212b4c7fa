// Coins: a single coin, the coin layouts levels use, and the flying coin image of the counter.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace game::prefabs {

// Height of a coin's centre above the ground.
inline constexpr float kCoinHeight = 0.9f;

engine::GameObject* BuildCoin(engine::Transform* parent, const char* name = "coin");
// Coins at `points` (local), under one parent named `name`; with `perfect` the parent carries
// PerfectCoin and the last coin is named "perfectcoin".
engine::GameObject* BuildCoinLayout(engine::Transform* parent, const char* name, const std::vector<engine::Vec3>& points,
                                    bool perfect);
std::vector<engine::Vec3> CoinLine(int count, float spacing);
std::vector<engine::Vec3> CoinArc(int count, float width, float length);
// The UI coin that flies to the coin counter (for GameplayManager.coinGraphicPrefab2D).
engine::GameObject* BuildFlyingCoin(engine::Transform* parent);

}  // namespace game::prefabs
