// The level-file component types of the behaviours that levels put on their own objects.
#include "game/progress/Ball_Controller.h"
#include "game/behaviours/Destroy.h"
#include "game/behaviours/ObjectDestroyer.h"
#include "game/camera/CameraMove.h"
#include "game/characters/Cagedoor.h"
#include "game/characters/KidAnimController.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/levels/ComponentRegistry.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/progress/CoinHandler.h"
#include "game/progress/CoinMoveToDestination.h"
#include "game/progress/FinishRewardManager.h"
#include "game/progress/Perfect.h"
#include "game/progress/PerfectCoin.h"

namespace game::prefabs {

using content::BuildContext;
using content::ComponentApplier;
using content::ComponentArgs;
using content::ObjectPath;
using engine::GameObject;

namespace {

template <class T>
void RegisterPlain(const char* type) {
    content::RegisterComponentType(type, [](ComponentArgs&) -> ComponentApplier {
        return [](GameObject* o, const BuildContext&) { o->AddComponent<T>(); };
    });
}

ComponentApplier ParseObstacle(ComponentArgs& a) {
    const ColorCode colour = a.Choice<ColorCode>("obstacleColorCode", ColorCode::red,
                                                 {{"red", ColorCode::red}, {"green", ColorCode::green}, {"blue", ColorCode::blue}},
                                                 content::Help("the colour whose call opens and closes it"));
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<ObstacleAnimController>()->obstacleColorCode = colour; };
}

ComponentApplier ParseCagedoor(ComponentArgs& a) {
    const ObjectPath door = a.Path("childDoorObj", content::Help("the cage's door, shown 5 s after the level starts"));
    const ObjectPath kids = a.Path("allKidsParentObj", content::Help("the caged kids, shown 5 s after the level starts"));
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* c = o->AddComponent<Cagedoor>();
        c->childDoorObj = ctx.Resolve(door);
        c->allKidsParentObj = ctx.Resolve(kids);
    };
}

ComponentApplier ParseFinishRewardManager(ComponentArgs& a) {
    const std::vector<ObjectPath> objs = a.Paths("rewardXObjs", content::Help("the reward area's multiplier gates"));
    return [=](GameObject* o, const BuildContext& ctx) { o->AddComponent<FinishRewardManager>()->rewardXObjs = ctx.ResolveAll(objs); };
}

ComponentApplier ParseDestroy(ComponentArgs& a) {
    const float t = a.Float("destroyTime", 4.0f, content::Help("seconds before the object goes").AtLeast(0));
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<Destroy>()->destroyTime = t; };
}

ComponentApplier ParseObjectDestroyer(ComponentArgs& a) {
    const float t = a.Float("delayTime", 1.0f, content::Help("seconds before the object goes").AtLeast(0));
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<ObjectDestroyer>()->delayTime = t; };
}

ComponentApplier ParseCoinMoveToDestination(ComponentArgs& a) {
    const bool to3d = a.Bool("_3d", false, content::Help("flies to the coin counter's anchor in the world rather than on the screen"));
    const float delay = a.Float("destroyDelay", 1.5f, content::Help("seconds before the coin goes").AtLeast(0));
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<CoinMoveToDestination>();
        c->_3d = to3d;
        c->destroyDelay = delay;
    };
}

}  // namespace

void RegisterPrefabComponentTypes() {
    content::RegisterBuiltinComponentTypes();
    RegisterPlain<CoinHandler>("CoinHandler");
    RegisterPlain<PerfectCoin>("PerfectCoin");
    RegisterPlain<Perfect>("Perfect");
    RegisterPlain<Ball_Controller>("Ball_Controller");
    RegisterPlain<CameraMove>("CameraMove");
    RegisterPlain<KidAnimController>("KidAnimController");
    content::RegisterComponentType("ObstacleAnimController", ParseObstacle);
    content::RegisterComponentType("Cagedoor", ParseCagedoor);
    content::RegisterComponentType("FinishRewardManager", ParseFinishRewardManager);
    content::RegisterComponentType("Destroy", ParseDestroy);
    content::RegisterComponentType("ObjectDestroyer", ParseObjectDestroyer);
    content::RegisterComponentType("CoinMoveToDestination", ParseCoinMoveToDestination);
    for (const char* tag : {"Player", "Enemy", "enemyrange", "innerball", "coin", "ball", "levelend", "showconfetti",
                            "Finish", "obstacle", "Untagged"}) {
        content::RegisterTag(tag);
    }
}

}  // namespace game::prefabs
