// The flying coin is a UI object, so its look comes from the UI module rather than a mesh.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/prefabs/CoinPrefabs.h"
#include "game/progress/CoinMoveToDestination.h"

namespace game::prefabs {

engine::GameObject* BuildFlyingCoin(engine::Transform* parent) {
    engine::GameObject* coin = engine::GameObject::Create("coinFly2d", parent);
    auto* rt = coin->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {64.0f, 64.0f};
    auto* image = coin->AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Coin;
    image->raycastTarget = false;
    image->shadow = true;
    coin->AddComponent<CoinMoveToDestination>();
    return coin;
}

}  // namespace game::prefabs
