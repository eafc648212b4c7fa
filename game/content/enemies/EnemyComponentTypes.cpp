/*
 * Connects the enemy, navigation and hazard behaviours to the level-file component registry. Each
 * parser reads and checks its fields while the file loads, reports problems through ComponentArgs,
 * and returns an applier that later writes the captured values to the built object. Fields held in
 * an optional, or guarded by a flag or a path test, leave the template's own value alone when the
 * file omits them; the others are overwritten with the parser's default. RegisterEnemyContent is
 * the way in and has to run before a level file is parsed, because projectile names are checked
 * against the registered templates.
 */
#include "game/content/enemies/EnemyComponentTypes.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/characters/ObjectDetector.h"
#include "game/behaviours/TestForAnyPurpose.h"
#include "game/behaviours/Wall.h"
#include "game/behaviours/fbInit.h"
#include "game/characters/Boss.h"
#include "game/characters/BossBullet.h"
#include "game/characters/Bullet.h"
#include "game/characters/EnemyBullet.h"
#include "game/characters/EnemyController.h"
#include "game/characters/EnemyGroup.h"
#include "game/characters/EnemyHandler.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/Grenade.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmallEnemyOutfitHandler.h"
#include "game/characters/SmallEnemyRegdoll.h"
#include "game/characters/StopEnemy.h"
#include "game/content/enemies/EnemyTemplates.h"
#include "game/behaviours/hazards/FireControl.h"
#include "game/behaviours/hazards/FollowFather.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/HazardKinds.h"
#include "game/content/prefabs/PathPrefabs.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/AI_Offmesh.h"
#include "game/navigation/DrawKestrowGUI.h"
#include "game/navigation/PathBuilder_KW.h"

#include <optional>
#include <string>
#include <vector>

namespace game::enemies {

using content::BuildContext;
using content::ComponentApplier;
using content::ComponentArgs;
using content::ObjectPath;
using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

// The behaviour a template already put on `obj` or below it, or a new one on `obj`.
template <class T>
T* FindOrAdd(GameObject* obj) {
    if (T* t = obj->GetComponent<T>()) return t;
    // Enemy templates may carry a behaviour on a child object. Finding it there keeps the entry
    // from adding a second one on the root.
    if (T* t = obj->GetComponentInChildren<T>(true)) return t;
    return obj->AddComponent<T>();
}

// A type with no fields: the behaviour is simply there.
template <class T>
void RegisterMarker(const char* type) {
    content::RegisterComponentType(type, [](ComponentArgs&) -> ComponentApplier {
        return [](GameObject* o, const BuildContext&) { FindOrAdd<T>(o); };
    });
}

// A list of [x, y, z] triples, each a problem at the field when malformed.
std::optional<std::vector<Vec3>> Vectors(ComponentArgs& a, const char* key) {
    const json* v = a.Raw(key);
    // A missing field is not a problem: the caller gets nullopt and keeps what the object has. A
    // malformed one gives nullopt too, but with an error. An empty array is valid and gives an
    // empty list.
    if (!v) return std::nullopt;
    std::vector<Vec3> out;
    bool ok = v->is_array();
    if (ok) {
        for (const json& e : *v) {
            // The array and size tests come first, and || stops at the first failure, so e[0] to
            // e[2] are read just when the entry really has three items.
            if (!e.is_array() || e.size() != 3 || !ComponentArgs::FitsFloat(e[0]) || !ComponentArgs::FitsFloat(e[1]) ||
                !ComponentArgs::FitsFloat(e[2])) {
                ok = false;
                break;
            }
            out.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
        }
    }
    if (!ok) {
        a.Error(key, std::string("\"") + key + "\" must be an array of [x, y, z] arrays of numbers");
        // One bad entry rejects the whole list. [[0,0,0],[1,2]] gives nullopt, not a list with one
        // vector.
        return std::nullopt;
    }
    return out;
}

// An optional template name, checked now so a typo shows when the file loads.
std::optional<std::string> TemplateName(ComponentArgs& a, const char* key) {
    // Three results are kept apart: nullopt leaves the template's projectile, an empty name clears
    // it, and any other name selects a template.
    if (!a.Has(key)) return std::nullopt;
    std::string name = a.String(key, "");
    if (!name.empty() && !engine::Templates::Get(name)) {
        a.Error(key, "unknown template \"" + name + "\" (the enemy projectiles are \"enemyBullet\" and \"bossBullet\")");
    }
    return name;
}

engine::TemplateRef TemplateOrNull(const std::optional<std::string>& name) {
    // Looks the name up again when the object is built. An empty or unknown name gives null, and
    // an unknown one has already been reported by TemplateName.
    return name && !name->empty() ? engine::Templates::Get(*name) : nullptr;
}

ComponentApplier ParseSmallEnemyController(ComponentArgs& a) {
    // The 1.0 fallback just satisfies the call. When the field is missing the optional stays empty
    // and the guard keeps its template's speed.
    const std::optional<float> moveSpeed = a.Has("moveSpeed") ? std::optional(a.Float("moveSpeed", 1.0f)) : std::nullopt;
    // One of the two colours is enough to replace the gradient, and the other then comes from the
    // guards' standard colour. With "aimColor" alone, the gradient runs from GuardPatrolColor() to
    // the given colour.
    const bool colours = a.Has("patrolColor") || a.Has("aimColor");
    const engine::Color patrol = a.Colour("patrolColor", GuardPatrolColor());
    const engine::Color aim = a.Colour("aimColor", GuardAimColor());
    return [=](GameObject* o, const BuildContext&) {
        auto* c = FindOrAdd<SmallEnemyController>(o);
        if (moveSpeed) c->moveSpeed = *moveSpeed;
        if (colours) c->enemyRangeColors = engine::Gradient({patrol, aim});
    };
}

ComponentApplier ParseSmallEnemyRegdoll(ComponentArgs& a) {
    const float minForce = a.Float("minForce", 400.0f);
    const float maxForce = a.Float("maxForce", 600.0f);
    // Compares the values after the defaults are filled in. An entry with just "maxForce": 300 is
    // an error, since "minForce" is then 400; it has to lower both.
    if (maxForce < minForce) a.Error("maxForce", "maxForce must be at least minForce");
    return [=](GameObject* o, const BuildContext&) {
        auto* c = FindOrAdd<SmallEnemyRegdoll>(o);
        c->minForce = minForce;
        c->maxForce = maxForce;
    };
}

ComponentApplier ParseAIBrain(ComponentArgs& a) {
    const ObjectPath manager = a.Path("waypointManager");
    const int destPoint = a.Int("destPoint", 0);
    if (destPoint < 0) a.Error("destPoint", "destPoint is a waypoint index: 0 or more");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* c = FindOrAdd<AI_Brain>(o);
        c->waypointManager = ctx.Resolve(manager);
        // Written even when the entry omits it, so such an entry puts the index back to 0.
        c->destPoint = destPoint;
    };
}

ComponentApplier ParseAIOffmesh(ComponentArgs& a) {
    using M = OffMeshLinkMoveMethod;
    const M method = a.Choice<M>("method", M::Parabola,
                                 {{"Teleport", M::Teleport}, {"NormalSpeed", M::NormalSpeed}, {"Parabola", M::Parabola},
                                  {"Curve", M::Curve}});
    HeightCurve curve;
    if (const json* v = a.Raw("curve")) {
        bool ok = v->is_array();
        // Lower than any sensible time, so the first key passes the order test.
        float last = -1e30f;
        if (ok) {
            for (const json& e : *v) {
                // Keys may share a time but not go back: after times 0 and 0.5, a key at 0.5
                // passes and one at 0.4 is refused.
                if (!e.is_array() || e.size() != 2 || !ComponentArgs::FitsFloat(e[0]) || !ComponentArgs::FitsFloat(e[1]) ||
                    e[0].get<float>() < last) {
                    ok = false;
                    break;
                }
                last = e[0].get<float>();
                curve.keys.push_back({e[0].get<float>(), e[1].get<float>()});
            }
        }
        if (!ok) a.Error("curve", "\"curve\" must be an array of [time, height] keys in time order (time 0 to 1)");
    }
    return [=](GameObject* o, const BuildContext&) {
        auto* c = FindOrAdd<AI_Offmesh>(o);
        c->method = method;
        c->curve = curve;
    };
}

ComponentApplier ParsePathBuilder(ComponentArgs& a) {
    const bool hasColour = a.Has("gizmoColor");
    const engine::Color colour = a.Colour("gizmoColor", engine::Color::Black());
    const bool hasPaths = a.Has("pathPoints");
    const std::vector<ObjectPath> paths = a.Paths("pathPoints");
    const std::optional<std::vector<Vec3>> points = Vectors(a, "points");
    // Both fields fill the same waypoint list, one with existing objects and one with positions,
    // so only one of them can be meant.
    if (hasPaths && points) a.Error("points", "give \"pathPoints\" (objects of the level) or \"points\" (positions), not both");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* c = FindOrAdd<PathBuilder_KW>(o);
        if (hasColour) c->gizmoColor = colour;
        if (hasPaths) c->pathPoints = ctx.ResolveAll(paths);
        // Without positions the waypoints are final here: either those just resolved or those the
        // template came with.
        if (!points) return;
        // Reuse the waypoints the object came with, add what is missing, drop the rest.
        std::vector<engine::Ref<GameObject>> list;
        // Matches old waypoints to positions by index. With one old waypoint and three positions,
        // the first is moved and "pathPoint1" and "pathPoint2" are created; with three old and two
        // positions, the third is destroyed below.
        for (size_t i = 0; i < points->size(); ++i) {
            // A reference whose object is gone gives null as well, so such a slot is filled with a
            // new waypoint.
            GameObject* p = i < c->pathPoints.size() ? c->pathPoints[i].get() : nullptr;
            if (!p) {
                p = GameObject::Create("pathPoint" + std::to_string(i), o->transform());
                p->AddComponent<DrawKestrowGUI>();
            }
            // Relative to the waypoint's parent. New ones are children of the path object, so the
            // path moves along with it.
            p->transform()->SetLocalPosition((*points)[i]);
            list.emplace_back(p);
        }
        for (size_t i = points->size(); i < c->pathPoints.size(); ++i) {
            if (c->pathPoints[i]) engine::Destroy(c->pathPoints[i].get());
        }
        // Replaced last, because both loops still read the old list.
        c->pathPoints = std::move(list);
    };
}

ComponentApplier ParseEnemyController(ComponentArgs& a) {
    const float moveSpeed = a.Float("moveSpeed", 1.0f);
    const bool isActive = a.Bool("isActive", false);
    return [=](GameObject* o, const BuildContext&) {
        auto* c = FindOrAdd<EnemyController>(o);
        c->moveSpeed = moveSpeed;
        // Written in every case, so an entry without "isActive" switches the enemy off even if its
        // template had it on.
        c->isActive = isActive;
    };
}

ComponentApplier ParseShooter(ComponentArgs& a) {
    const bool isActive = a.Bool("isActive", false);
    const bool canShot = a.Bool("canShot", true);
    const std::optional<std::string> bullet = TemplateName(a, "enemyBulletPrefab");
    const ObjectPath muzzle = a.Path("bulletStartPosRef");
    const ObjectPath gun = a.Path("enemyGunObject");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* c = FindOrAdd<Enemy_Ai_Custom_CK>(o);
        c->isActive = isActive;
        c->canShot = canShot;
        // Tests whether the field was given, not whether a template was found, so the file can
        // also take the projectile away.
        if (bullet) c->enemyBulletPrefab = TemplateOrNull(bullet);
        // An omitted path counts as false, so the muzzle and the gun that came with the template
        // stay in place.
        if (muzzle) c->bulletStartPosRef = ctx.Resolve(muzzle);
        if (gun) c->enemyGunObject = ctx.Resolve(gun);
    };
}

ComponentApplier ParseBoss(ComponentArgs& a) {
    const std::optional<float> lerpTime = a.Has("lerpTime") ? std::optional(a.Float("lerpTime", 1.0f)) : std::nullopt;
    // Both ends are allowed, and an omitted field skips the check.
    if (lerpTime && (*lerpTime < 0.0f || *lerpTime > 5.0f)) a.Error("lerpTime", "lerpTime is a swing rate from 0 to 5");
    const std::optional<std::vector<Vec3>> angles = Vectors(a, "myAngles");
    // More than two poses pass. A malformed list was already reported by Vectors and is nullopt
    // here, so it does not cause a second error.
    if (angles && angles->size() < 2) a.Error("myAngles", "a boss swings between two poses: give two [x, y, z] entries");
    const bool isActive = a.Bool("isActive", false);
    const bool canShot = a.Bool("canShot", true);
    const std::optional<std::string> bullet = TemplateName(a, "enemyBulletPrefab");
    const ObjectPath muzzle = a.Path("bulletStartPosRef");
    const ObjectPath wall = a.Path("pathBlockerWall");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* c = FindOrAdd<Boss>(o);
        if (lerpTime) c->lerpTime = *lerpTime;
        // Replaces the whole list of poses; the old and new entries are not merged.
        if (angles) c->myAngles = *angles;
        c->isActive = isActive;
        c->canShot = canShot;
        if (bullet) c->enemyBulletPrefab = TemplateOrNull(bullet);
        if (muzzle) c->bulletStartPosRef = ctx.Resolve(muzzle);
        if (wall) c->pathBlockerWall = ctx.Resolve(wall);
    };
}

ComponentApplier ParseBossBullet(ComponentArgs& a) {
    const float speed = a.Float("bulletMoveSpeed", 5.0f);
    return [=](GameObject* o, const BuildContext&) { FindOrAdd<BossBullet>(o)->bulletMoveSpeed = speed; };
}

ComponentApplier ParseBullet(ComponentArgs& a) {
    const bool onlyonce = a.Bool("onlyonce", true);
    return [=](GameObject* o, const BuildContext&) { FindOrAdd<Bullet>(o)->onlyonce = onlyonce; };
}

ComponentApplier ParseGrenade(ComponentArgs& a) {
    const float radius = a.Float("explosionRadius", 5.0f);
    const float force = a.Float("force", 100.0f);
    // Zero is refused along with negative values, as a blast without a radius would reach nothing.
    if (radius <= 0.0f) a.Error("explosionRadius", "explosionRadius must be above 0 (metres)");
    return [=](GameObject* o, const BuildContext&) {
        auto* c = FindOrAdd<Grenade>(o);
        c->explosionRadius = radius;
        c->force = force;
    };
}

ComponentApplier ParseWall(ComponentArgs& a) {
    const bool canJump = a.Bool("canJumpOverThisWall", false);
    return [=](GameObject* o, const BuildContext&) { FindOrAdd<Wall>(o)->canJumpOverThisWall = canJump; };
}

ComponentApplier ParseFollowFather(ComponentArgs& a) {
    // Used when the entry gives no offset; it then replaces the one the object had.
    const Vec3 offset = a.Vector3("offset", Vec3(0.0f, 1.0f, 10.0f));
    return [=](GameObject* o, const BuildContext&) { FindOrAdd<FollowFather>(o)->offset = offset; };
}

}  // namespace

// The strings are what level files write as "type", so renaming one breaks the files that use it,
// even though the code still compiles. Marker types take no fields; the others go through their
// parser above.
void RegisterEnemyComponentTypes() {
    using content::RegisterComponentType;
    RegisterComponentType("SmallEnemyController", ParseSmallEnemyController);
    RegisterComponentType("SmallEnemyRegdoll", ParseSmallEnemyRegdoll);
    RegisterMarker<SmallEnemyOutfitHandler>("SmallEnemyOutfitHandler");
    RegisterComponentType("EnemyController", ParseEnemyController);
    RegisterMarker<StopEnemy>("StopEnemy");
    RegisterMarker<EnemyGroup>("EnemyGroup");
    RegisterMarker<EnemyHandler>("EnemyHandler");
    RegisterComponentType("Enemy_Ai_Custom_CK", ParseShooter);
    RegisterComponentType("Boss", ParseBoss);
    RegisterMarker<EnemyBullet>("EnemyBullet");
    RegisterComponentType("BossBullet", ParseBossBullet);
    RegisterComponentType("Bullet", ParseBullet);
    RegisterComponentType("Grenade", ParseGrenade);
    RegisterComponentType("AI_Brain", ParseAIBrain);
    RegisterComponentType("AI_Offmesh", ParseAIOffmesh);
    RegisterComponentType("PathBuilder_KW", ParsePathBuilder);
    RegisterMarker<DrawKestrowGUI>("DrawKestrowGUI");
    RegisterMarker<ObjectDetector>("ObjectDetector");
    RegisterMarker<DestroyDragable>("DestroyDragable");
    RegisterComponentType("Wall", ParseWall);
    RegisterMarker<TestForAnyPurpose>("TestForAnyPurpose");
    RegisterMarker<fbInit>("fbInit");
    RegisterComponentType("FollowFather", ParseFollowFather);
    // The hazards have their own registration function; calling it here makes them available
    // together with the enemies.
    content::RegisterHazardComponentTypes();
}

void RegisterEnemyContent() {
    // Puts the templates in the store that TemplateName searches. If a level were parsed before
    // this, a correct projectile name would be reported as unknown.
    RegisterEnemyTemplates();
    RegisterEnemyComponentTypes();
    RegisterFireControlHook();
    prefabs::RegisterPathPrefabs();
}

}  // namespace game::enemies
