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

// Registers a type that has no settings. The outer lambda is the parsing step and ignores its
// arguments; the inner one runs later for an object and adds a T with its default values.
template <class T>
void RegisterPlain(const char* type) {
    content::RegisterComponentType(type, [](ComponentArgs&) -> ComponentApplier {
        return [](GameObject* o, const BuildContext&) { o->AddComponent<T>(); };
    });
}

// Red stands in when the level gives no colour. The choice is turned into the enum while parsing,
// so the applier only copies a value.
ComponentApplier ParseObstacle(ComponentArgs& a) {
    const ColorCode colour = a.Choice<ColorCode>("obstacleColorCode", ColorCode::red,
                                                 {{"red", ColorCode::red}, {"green", ColorCode::green}, {"blue", ColorCode::blue}});
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<ObstacleAnimController>()->obstacleColorCode = colour; };
}

// Works in two stages because the level refers to other objects by path. Parsing only reads the
// paths; they become objects through the build context when the component is applied, and the same
// parsed paths can serve another build with another context.
ComponentApplier ParseCagedoor(ComponentArgs& a) {
    const ObjectPath door = a.Path("childDoorObj");
    const ObjectPath kids = a.Path("allKidsParentObj");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* c = o->AddComponent<Cagedoor>();
        c->childDoorObj = ctx.Resolve(door);
        c->allKidsParentObj = ctx.Resolve(kids);
    };
}

// Same two stages as the cage door, but for a list: the paths are kept and resolved together when
// the component is added.
ComponentApplier ParseFinishRewardManager(ComponentArgs& a) {
    const std::vector<ObjectPath> objs = a.Paths("rewardXObjs");
    return [=](GameObject* o, const BuildContext& ctx) { o->AddComponent<FinishRewardManager>()->rewardXObjs = ctx.ResolveAll(objs); };
}

ComponentApplier ParseDestroy(ComponentArgs& a) {
    const float t = a.Float("destroyTime", 4.0f);
    // Zero is accepted. A negative time is reported against its key during parsing, before an
    // object is touched, and parsing still goes on to return an applier.
    if (t < 0.0f) a.Error("destroyTime", "Destroy destroyTime is in seconds and must not be negative");
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<Destroy>()->destroyTime = t; };
}

// Follows ParseDestroy, with a default of 1 second instead of 4 and its own key, so the two types
// are not interchangeable in a level file.
ComponentApplier ParseObjectDestroyer(ComponentArgs& a) {
    const float t = a.Float("delayTime", 1.0f);
    if (t < 0.0f) a.Error("delayTime", "ObjectDestroyer delayTime is in seconds and must not be negative");
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<ObjectDestroyer>()->delayTime = t; };
}

// Both settings are optional: without them the component gets false and 1.5.
ComponentApplier ParseCoinMoveToDestination(ComponentArgs& a) {
    const bool to3d = a.Bool("_3d", false);
    const float delay = a.Float("destroyDelay", 1.5f);
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<CoinMoveToDestination>();
        c->_3d = to3d;
        c->destroyDelay = delay;
    };
}

}  // namespace

// Brings in the built-in types as well, so one call covers both sets. The strings are what level
// files write, so renaming one breaks levels that use it, even if the C++ class keeps its name.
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
    // Tags are matched as plain text, so the spelling and case here must agree with the code that
    // sets them; "obstacle", for example, is what the obstacle builders put on their volumes.
    for (const char* tag : {"Player", "Enemy", "enemyrange", "innerball", "coin", "ball", "levelend", "showconfetti",
                            "Finish", "obstacle", "Untagged"}) {
        content::RegisterTag(tag);
    }
}

}  // namespace game::prefabs
