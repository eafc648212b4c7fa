/*
 * Fills the level-file component registry with the small scene behaviours and puts the two crowd
 * templates in the engine's template store. Each registration works in two stages: a parser reads
 * and checks the fields through ComponentArgs when the entry is read, and the applier it returns
 * holds copies of those values and writes them to a built object. References to other objects stay
 * paths until the applier resolves them through its BuildContext. Appliers go through FindOrAdd,
 * so a level entry adjusts a behaviour that the object's template already carries instead of
 * adding a second one beside it.
 */
#include "game/content/decor/DecorContent.h"

#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/motion/BGLooper.h"
#include "game/behaviours/motion/MoveTween.h"
#include "game/behaviours/motion/MoveTweenForFlowerGears.h"
#include "game/behaviours/motion/ObjRotateContinue.h"
#include "game/behaviours/motion/ObjectMoverInXYZDirection.h"
#include "game/behaviours/motion/ObjectRotateInXYZDirection.h"
#include "game/behaviours/motion/PlayerRotater.h"
#include "game/behaviours/motion/PowerupHover.h"
#include "game/behaviours/motion/Random_Light_Direction.h"
#include "game/behaviours/motion/Rotate.h"
#include "game/behaviours/motion/RotateContinueTween.h"
#include "game/behaviours/motion/RotateTween.h"
#include "game/behaviours/motion/Snake_Head_Rotate.h"
#include "game/behaviours/motion/punchScaleTween.h"
#include "game/behaviours/motion/tutorial_hand.h"
#include "game/behaviours/texts/FPSDisplay.h"
#include "game/behaviours/texts/FloatingText2D.h"
#include "game/behaviours/texts/FloatingText3D.h"
#include "game/behaviours/texts/HelpTxt.h"
#include "game/behaviours/texts/TextFPSCounter.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/levels/ComponentRegistry.h"
#include "game/look/Rigs.h"
#include "game/player/pathCustomTween.h"

using engine::GameObject;
using engine::Transform;
using game::content::BuildContext;
using game::content::ComponentApplier;
using game::content::ComponentArgs;
using game::content::RegisterComponentType;

namespace game::decor {
namespace {

// The behaviour a template already carries on `obj` or below it, or a new one on `obj`.
template <class T>
T* FindOrAdd(GameObject* obj) {
    // The object itself is asked before its children, so with one behaviour on the root and
    // another on a child, the root's gets the fields.
    if (T* t = obj->GetComponent<T>()) return t;
    // A template may keep the behaviour on a child. Without this search the entry would leave that
    // one untouched and put a second one on the root.
    if (T* t = obj->GetComponentInChildren<T>(true)) return t;
    return obj->AddComponent<T>();
}

template <class T>
void RegisterMarker(const char* type) {
    // No field is read, so the applier captures nothing and leaves an existing behaviour with the
    // values its template gave it.
    RegisterComponentType(type, [](ComponentArgs&) -> ComponentApplier {
        return [](GameObject* o, const BuildContext&) { FindOrAdd<T>(o); };
    });
}

// ObjRotateContinue and RotateContinueTween share their fields.
template <class T>
void RegisterContinuousSpin(const char* type) {
    // T needs public members x, y, z and rotatingSpeed. Without them the two registrations that
    // use this template stop compiling.
    RegisterComponentType(type, [](ComponentArgs& a) -> ComponentApplier {
        // Each axis has its own default, and z is on unless the file turns it off. {"x": true}
        // therefore sets both x and z; a spin about x alone needs "z": false as well.
        const bool x = a.Bool("x", false), y = a.Bool("y", false), z = a.Bool("z", true);
        const float seconds = a.Float("rotatingSpeed", 300.0f);
        return [=](GameObject* o, const BuildContext&) {
            T* c = FindOrAdd<T>(o);
            c->x = x;
            c->y = y;
            c->z = z;
            c->rotatingSpeed = seconds;
        };
    });
}

void RegisterMotionTypes() {
    RegisterComponentType("MoveTween", [](ComponentArgs& a) -> ComponentApplier {
        const bool x = a.Bool("x", false), y = a.Bool("y", false);
        // Kept as a path because the parser has no built objects to search. The applier gets a
        // BuildContext and looks the target up there.
        const auto destination = a.Path("destination");
        return [=](GameObject* o, const BuildContext& ctx) {
            auto* c = FindOrAdd<MoveTween>(o);
            c->x = x;
            c->y = y;
            c->destination = ctx.Resolve(destination);
        };
    });
    RegisterComponentType("MoveTweenForFlowerGears", [](ComponentArgs& a) -> ComponentApplier {
        const float delay = a.Float("delay", 0.0f), time = a.Float("_time", 2.0f), xPos = a.Float("xPos", 0.6f);
        return [=](GameObject* o, const BuildContext&) {
            auto* c = FindOrAdd<MoveTweenForFlowerGears>(o);
            c->delay = delay;
            c->_time = time;
            c->xPos = xPos;
        };
    });
    RegisterComponentType("tutorial_hand", [](ComponentArgs& a) -> ComponentApplier {
        const auto destination = a.Path("destination");
        return [=](GameObject* o, const BuildContext& ctx) { FindOrAdd<tutorial_hand>(o)->destination = ctx.Resolve(destination); };
    });
    RegisterMarker<RotateTween>("RotateTween");
    RegisterComponentType("Snake_Head_Rotate", [](ComponentArgs& a) -> ComponentApplier {
        // The default axis is x here, not z as in RegisterContinuousSpin, so an entry without
        // fields sets x alone.
        const bool x = a.Bool("x", true), y = a.Bool("y", false), z = a.Bool("z", false);
        return [=](GameObject* o, const BuildContext&) {
            auto* c = FindOrAdd<Snake_Head_Rotate>(o);
            c->x = x;
            c->y = y;
            c->z = z;
        };
    });
    RegisterContinuousSpin<ObjRotateContinue>("ObjRotateContinue");
    RegisterContinuousSpin<RotateContinueTween>("RotateContinueTween");
    RegisterComponentType("Rotate", [](ComponentArgs& a) -> ComponentApplier {
        const int speed = a.Int("speed", 5);
        return [=](GameObject* o, const BuildContext&) { FindOrAdd<Rotate>(o)->speed = speed; };
    });
    RegisterMarker<PowerupHover>("PowerupHover");
    RegisterMarker<punchScaleTween>("punchScaleTween");
    RegisterMarker<Random_Light_Direction>("Random_Light_Direction");
    RegisterComponentType("PlayerRotater", [](ComponentArgs& a) -> ComponentApplier {
        const float rotSpeed = a.Float("rotSpeed", 50.0f);
        return [=](GameObject* o, const BuildContext&) { FindOrAdd<PlayerRotater>(o)->rotSpeed = rotSpeed; };
    });
    RegisterComponentType("BGLooper", [](ComponentArgs& a) -> ComponentApplier {
        const int n = a.Int("numBGPanels", 10);
        // Reporting a problem does not end the parser: an applier is still returned, and it needs
        // a usable count. For -3 the error is recorded and the applier writes 10.
        if (n <= 0) a.Error("numBGPanels", "\"numBGPanels\" must be at least 1 (the number of panels in the strip)");
        return [=](GameObject* o, const BuildContext&) { FindOrAdd<BGLooper>(o)->numBGPanels = n > 0 ? n : 10; };
    });
    RegisterMarker<ObjectMoverInXYZDirection>("ObjectMoverInXYZDirection");
    RegisterMarker<ObjectRotateInXYZDirection>("ObjectRotateInXYZDirection");

    using T = pathCustomTween::CustomPathTypes;
    RegisterComponentType("pathCustomTween", [](ComponentArgs& a) -> ComponentApplier {
        const bool usePath = a.Bool("usePathTween", false), selfRotate = a.Bool("canSelfRotate", false);
        // Turns the file's word into the enum value. Without the field the type is none, which the
        // check on "usePathTween" below relies on.
        const T type = a.Choice("currentPathType", T::none,
                                {{"none", T::none},
                                 {"circlePath", T::circlePath},
                                 {"trianglePath", T::trianglePath},
                                 {"squarePath", T::squarePath},
                                 {"verticalPath", T::verticalPath},
                                 {"horizontalPath", T::horizontalPath},
                                 {"zigzag", T::zigzag}});
        const int start = a.Int("startPoint", 0);
        if (start < 0) a.Error("startPoint", "\"startPoint\" must be 0 or more (a corner of the path)");
        const std::string given = a.String("rotationDirection", "z");
        const bool knownAxis = given == "x" || given == "y" || given == "z";
        if (!knownAxis) a.Error("rotationDirection", "\"rotationDirection\" must be \"x\", \"y\" or \"z\"");
        // A wrong axis is reported above and then replaced, so the behaviour receives one of the
        // three known letters whatever the file says: "w" gives an error and "z".
        const std::string axis = knownAxis ? given : std::string(1, 'z');
        const float moveTime = a.Float("moveTime", 1.0f);
        // Checked once both fields are known, since neither is wrong alone. A path type with
        // "usePathTween" off is accepted and stays unused as far as this check goes.
        if (usePath && type == T::none) a.Error("currentPathType", "\"usePathTween\" needs a \"currentPathType\" other than \"none\"");
        return [=](GameObject* o, const BuildContext&) {
            // Every path mover hands its spin to a RotateContinueTween when it has no path.
            FindOrAdd<RotateContinueTween>(o);
            // A level entry may also list RotateContinueTween itself. As both go through
            // FindOrAdd, the object still ends up with one, whichever entry is applied first.
            auto* c = FindOrAdd<pathCustomTween>(o);
            c->usePathTween = usePath;
            c->canSelfRotate = selfRotate;
            c->currentPathType = type;
            // The same fallback as for the axis: a negative corner was reported by the parser and
            // becomes 0 here.
            c->startPoint = start < 0 ? 0 : start;
            c->rotationDirection = axis;
            c->moveTime = moveTime;
        };
    });
}

void RegisterTextTypes() {
    RegisterComponentType("FloatingText3D", [](ComponentArgs& a) -> ComponentApplier {
        const float delay = a.Float("destroyDelay", 1.0f);
        return [=](GameObject* o, const BuildContext&) { FindOrAdd<FloatingText3D>(o)->destroyDelay = delay; };
    });
    RegisterMarker<FloatingText2D>("FloatingText2D");
    RegisterMarker<HelpTxt>("HelpTxt");
    RegisterComponentType("TextFPSCounter", [](ComponentArgs& a) -> ComponentApplier {
        const auto text = a.Path("text");
        const bool show = a.Bool("show", false);
        return [=](GameObject* o, const BuildContext& ctx) {
            auto* c = FindOrAdd<TextFPSCounter>(o);
            c->show = show;
            // If the path leads to no object, the counter keeps the text it had. If the object is
            // found, the result of the component search is stored as it is.
            if (GameObject* t = ctx.Resolve(text)) c->text = t->GetComponent<engine::Text>();
        };
    });
    RegisterMarker<FPSDisplay>("FPSDisplay");
}

void RegisterCrowdTypes() {
    RegisterComponentType("SmartAiEnemyAnimatorHandler", [](ComponentArgs& a) -> ComponentApplier {
        const float yaw = a.Float("initialRotationDirection", 180.0f);
        const bool left = a.Bool("lefthand", false), right = a.Bool("righthand", false);
        return [=](GameObject* o, const BuildContext&) {
            auto* c = FindOrAdd<SmartAiEnemyAnimatorHandler>(o);
            // All three fields are written even when the entry leaves them out. An entry without
            // "initialRotationDirection" sets 180 over whatever the template had.
            c->initialRotationDirection = yaw;
            c->lefthand = left;
            c->righthand = right;
        };
    });
    RegisterMarker<DancingEnemyAnimatorHandler>("DancingEnemyAnimatorHandler");
}

// Builds both crowd templates from one rig. The dancing one returns early with just its handler;
// the pacing one goes on to get a collider and a body.
GameObject* BuildCrowd(Transform* parent, bool dancing) {
    GameObject* o = rigs::BuildCrowd(parent, dancing);
    // Without a rig there is nothing to attach to, so null goes back to the template's caller.
    if (!o) return nullptr;
    if (dancing) {
        o->AddComponent<DancingEnemyAnimatorHandler>();
        return o;
    }
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vec3(0.8f, 1.8f, 0.8f));
    // Half of the 1.8 height, so the box reaches from 0.0 to 1.8 above the object's origin. Change
    // the height and this value together, or the box sinks below the origin or floats above it.
    box->SetCenter(engine::Vec3(0.0f, 0.9f, 0.0f));
    box->SetIsTrigger(true);
    auto* body = o->AddComponent<engine::Rigidbody>();
    // Kinematic, so forces and gravity do not move the character and its position is left to its
    // behaviours.
    body->SetIsKinematic(true);
    o->AddComponent<SmartAiEnemyAnimatorHandler>();
    return o;
}

}  // namespace

void RegisterDecorContent() {
    rigs::RegisterRigTemplates();
    // One builder serves both names, and each lambda fixes the flag that tells them apart. The
    // builder runs when a crowd is made, not here.
    engine::Templates::Register(engine::MakeTemplate(kCrowdTemplate, [](Transform* p) { return BuildCrowd(p, false); }));
    engine::Templates::Register(engine::MakeTemplate(kDancingCrowdTemplate, [](Transform* p) { return BuildCrowd(p, true); }));
    RegisterMotionTypes();
    RegisterTextTypes();
    RegisterCrowdTypes();
}

}  // namespace game::decor
