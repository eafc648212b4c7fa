/*
 * Describes the hazards a level can hold as one table, and supplies the functions its rows point
 * to. A row joins a test that recognises the hazard on an object with the way a bot should
 * approach it and, where they exist, a function for the area it covers, a check of its settings
 * and a writer for the state dump. The checks report through the callback they are given and
 * change nothing, while the dump writers append JSON entries read from the live world. The parser
 * for SweepMotion is here too and is registered separately from the table.
 */
#include "game/levels/HazardKinds.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/Collider.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/behaviours/hazards/MovingPlatform.h"
#include "game/behaviours/hazards/TurningBridge.h"
#include "game/behaviours/hazards/SweepMotion.h"
#include "game/characters/Boss.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/Grenade.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/characters/StopEnemy.h"
#include "game/levels/ComponentRegistry.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/PathBuilder_KW.h"

#include <cmath>
#include <cstdio>

namespace game::content {

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

// Looks on the object itself, and as a template gives the table a ready test for a component, such
// as Has<Boss>.
template <class T>
bool Has(const GameObject* o) {
    return o->GetComponent<T>() != nullptr;
}

// Rounds to one decimal, so 3.26 reads "3.3 m". A huge float has more digits than the buffer holds
// and is cut short by snprintf, not written past the end.
std::string Metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", m);
    return buf;
}

// --- the dump's entries ---

json Position(const engine::Transform* t) {
    const Vec3 p = t->position();
    return {p.x, p.y, p.z};
}

// An object waiting to be destroyed counts as gone, so the dump does not list something that is
// about to vanish.
bool Gone(const GameObject* o) { return !o || o->isDestroyPending(); }

// Reads the name and transform straight away, so `o` must not be null; the writers filter with
// Gone, mostly through InPlay, before they get here.
json Entry(const char* kind, const GameObject* o, bool active) {
    return {{"kind", kind}, {"name", o->name}, {"position", Position(o->transform())}, {"active", active}};
}

// Hazards switched off with their part of the level are not in play: they are left out,
// except guards between kick and coin burst (their live half is off by design).
template <class T>
std::vector<T*> InPlay() {
    std::vector<T*> out;
    for (T* b : engine::FindObjectsOfType<T>()) {
        if (!Gone(b->gameObject())) out.push_back(b);
    }
    return out;
}

// A guard: its root's name, and where it is now (the rag-doll once the live guard is off).
json GuardEntry(SmallEnemyController* c) {
    // Expects the live guard to be a child of a root whose second child is the rag-doll. A guard
    // without a parent is reported under its own name and position.
    GameObject* live = c->gameObject();
    engine::Transform* root = live->transform()->parent();
    GameObject* named = root ? root->gameObject() : live;
    const engine::Transform* at = live->transform();
    // Once the live half is off its transform no longer tells where the body is, so the position
    // comes from child 1. The count test keeps GetChild in range when the root has no second
    // child.
    if (!live->activeInHierarchy() && root && root->childCount() > 1) at = root->GetChild(1);
    // The order matters: the animator is asked only when the live half is on and the pointer is
    // set, and otherwise the guard counts as not aiming.
    const bool aiming = live->activeInHierarchy() && c->_animator && c->_animator->GetBool("aim");
    return {{"kind", "guard"},
            {"name", named->name},
            {"position", Position(at)},
            {"active", c->isActive && live->activeInHierarchy()},
            {"aiming", aiming}};
}

void DumpGuards(json& list) {
    // Passing true also finds switched-off guards, which InPlay is not meant to return. That is
    // why this writer does its own filtering below.
    for (SmallEnemyController* c : engine::FindObjectsOfType<SmallEnemyController>(true)) {
        engine::Transform* root = c->transform()->parent();
        if (Gone(c->gameObject()) || (root && Gone(root->gameObject()))) continue;
        // The root decides when there is one: root on and live half off is a kicked guard and
        // stays listed, while root off means its part of the level is off. Without a root the
        // guard's own state decides.
        if (root ? !root->gameObject()->activeInHierarchy() : !c->gameObject()->activeInHierarchy()) continue;
        list.push_back(GuardEntry(c));
    }
}

void DumpShooters(json& list) {
    for (Enemy_Ai_Custom_CK* c : InPlay<Enemy_Ai_Custom_CK>()) {
        json e = Entry("shooter", c->gameObject(), c->isActive);
        // A shooter always faces the father; once woken it is aiming at him.
        e["aiming"] = c->isActive;
        list.push_back(std::move(e));
    }
}

// --- guards on patrol ---

bool IsPatrol(const GameObject* o) {
    // Needs a guard whose brain leads to a path of at least two points; with one point there is
    // nowhere to walk to. Such an object also passes the plain guard test, so the two rows
    // overlap.
    auto* brain = o->GetComponent<AI_Brain>();
    if (!brain || !Has<SmallEnemyController>(o)) return false;
    auto* path = brain->waypointManager ? brain->waypointManager->GetComponent<PathBuilder_KW>() : nullptr;
    return path && path->pathPoints.size() >= 2;
}

// --- the brute: a reach round him ---

bool MeleeZone(const GameObject* o, engine::Bounds& zone) {
    // Fills `zone` only when it returns true, so a caller must not read it after false. SweepZone
    // keeps the same rule.
    if (!Has<EnemyController>(o)) return false;
    auto* c = o->GetComponent<engine::Collider>();
    if (!c) return false;
    const engine::Bounds b = c->bounds();
    // The widening is of the full size, so each side gains 1.2 m: a collider 1 m wide, 2 m high
    // and 1 m deep gives a zone of 3.4 by 2 by 3.4 m. The height is left alone.
    zone = engine::Bounds(b.center, b.size() + Vec3(2.4f, 0.0f, 2.4f));
    return true;
}

// --- the sweeping wall: where it sweeps ---

bool SweepZone(const GameObject* o, engine::Bounds& zone) {
    auto* sweep = o->GetComponent<enemies::SweepMotion>();
    auto* c = sweep ? o->GetComponent<engine::Collider>() : nullptr;
    if (!c) return false;
    // Normalizing a zero axis would divide by zero and spoil the bounds with NaN. A zero direction
    // gives no reach instead, and the zone is then just the collider's box.
    const Vec3 len = glm::length(sweep->axis) > 0.0f ? glm::normalize(sweep->axis) : Vec3(0.0f);
    // It swings about where it starts, along its axis in its parent's space.
    const engine::Transform* parent = o->transform()->parent();
    // Half the distance lies on either side of the start. With axis (1, 0, 0), distance 6 and no
    // parent the reach is (3, 0, 0), so a box from -0.5 to 0.5 on x becomes -3.5 to 3.5.
    const Vec3 reach = (parent ? parent->TransformDirection(len) : len) * (sweep->distance * 0.5f);
    const engine::Bounds b = c->bounds();
    // The absolute value makes the box grow both ways; an axis pointing along a negative direction
    // would otherwise shrink it. The bounds are taken as they are now, so this is meant for a
    // sweeper standing at its middle.
    zone = engine::Bounds::FromMinMax(b.min() - glm::abs(reach), b.max() + glm::abs(reach));
    return true;
}

void CheckSweep(const GameObject* o, const ProblemAt& problem) {
    auto* s = o->GetComponent<enemies::SweepMotion>();
    if (!s) return;
    // Written as "not inside the range" so that NaN, which fails every comparison, is reported
    // too. The parser accepts a distance of 0, and it is this check that refuses it.
    if (!(s->distance > 0.0f && s->distance <= 40.0f)) {
        problem(o, "the sweeper \"" + o->name + "\" sweeps " + Metres(s->distance) + "; give it 0 to 40 m");
    }
    if (!(s->period >= 0.5f && s->period <= 60.0f)) {
        problem(o, "the sweeper \"" + o->name + "\" takes " + std::to_string(s->period) +
                       " s there and back; give it 0.5 to 60 s (faster cannot be dodged)");
    }
}

// The fields are read once here and the applier captures the values by copy, because it runs
// later, each time the level is placed, when `a` may be gone.
ComponentApplier ParseSweepMotion(ComponentArgs& a) {
    const Vec3 axis = a.Vector3("axis", Vec3(1.0f, 0.0f, 0.0f), Help("the local direction it sweeps along"));
    const float distance =
        a.Float("distance", 6.0f, Help("metres from one end of the sweep to the other (half either side of where it stands)").AtLeast(0));
    const float period = a.Float("period", 4.0f, Help("seconds there and back").Above(0));
    return [=](GameObject* o, const BuildContext&) {
        // Reuses a SweepMotion the object or one of its children already has, switched-off
        // children included, and adds one only when there is none. Adding without looking could
        // leave two on one hazard.
        auto* c = o->GetComponent<enemies::SweepMotion>();
        if (!c) c = o->GetComponentInChildren<enemies::SweepMotion>(true);
        if (!c) c = o->AddComponent<enemies::SweepMotion>();
        // All three values are written even to a component that was already there, so a field left
        // out of the level sets the parser's default (axis x, 6 m, 4 s) over whatever it held.
        c->axis = axis;
        c->distance = distance;
        c->period = period;
    };
}

// --- the grenade ---

void CheckGrenade(const GameObject* o, const ProblemAt& problem) {
    // As in the other checks, an object without the component passes silently, so this can be run
    // on any object.
    auto* g = o->GetComponent<Grenade>();
    if (!g) return;
    if (!(g->explosionRadius > 0.0f && g->explosionRadius <= 20.0f)) {
        problem(o, "the grenade \"" + o->name + "\" has an explosion radius of " + Metres(g->explosionRadius) +
                       "; give it above 0 and up to 20 m");
    }
}

// --- the rides ---

// On the judged ground (the checker bakes it first), each landing of a ride must lie on the
// bank itself: further out, the father would step over open water to get aboard.
template <class Ride>
void CheckLandings(const GameObject* o, const Ride& r, const std::string& who, const char* fix, const ProblemAt& problem) {
    // Without a nav mesh there is nothing to measure against, so the landings go unreported and no
    // problem here does not mean they were tested.
    if (!engine::NavMesh::available()) return;
    for (int e = 0; e < 2; ++e) {
        const Vec3 p = r.landing(e);
        engine::NavMeshHit hit;
        // A landing passes when the mesh has a point within 0.35 m of it. Each end is tested by
        // itself, so one ride can give two problems.
        if (engine::NavMesh::SamplePosition(p, 0.35f, hit)) continue;
        char at[64];
        std::snprintf(at, sizeof at, "(%.1f, %.1f)", p.x, p.z);
        problem(o, who + "'s landing at " + at + " is not on the bank: " + fix);
    }
}

// --- the ferry ---

void CheckFerry(const GameObject* o, const ProblemAt& problem) {
    auto* f = o->GetComponent<enemies::MovingPlatform>();
    if (!f) return;
    const std::string who = "the ferry \"" + o->name + "\"";
    // Everything after this asks for docks and landings, which depend on the path, so a ferry that
    // is not ready gets this one problem and no more. The later checks do not return, so several
    // faults are reported in one go.
    if (!f->ready()) {
        problem(o, who + " has no path to shuttle along: give \"path\" an object with a TweenPath of two or more corners "
                         "(a path.horizontalPath turned and scaled to span the gap), laid out before the ferry");
        return;
    }
    // Multiplying by (1, 0, 1) drops the height. Docks at (0, 0, 0) and (0.5, 3, 0) count as 0.5 m
    // apart and are refused, however far one is above the other.
    const float across = glm::length(Vec3(f->dock(1) - f->dock(0)) * Vec3(1.0f, 0.0f, 1.0f));
    if (across < 1.0f) {
        problem(o, who + "'s docks are " + Metres(across) + " apart: put the path's first and last corners on the two "
                         "sides of the gap");
    }
    if (!(f->speed >= 0.3f && f->speed <= 6.0f)) {
        problem(o, who + " moves at " + Metres(f->speed) + " a second; give it 0.3 to 6 m/s (slower is a wait a player "
                         "gives up on, faster cannot be boarded by eye)");
    }
    CheckLandings(o, *f, who, "water would lie between the docked deck and the ground; put each dock where the deck's edge meets a bank", problem);
    if (!(f->dockSeconds >= 1.5f && f->dockSeconds <= 20.0f)) {
        problem(o, who + " waits " + std::to_string(f->dockSeconds) + " s at each dock; give it 1.5 to 20 s (a player "
                         "needs time to see it docked and tap it)");
    }
}

json FerryEntry(const enemies::MovingPlatform* f) {
    json e = Entry("ferry", f->gameObject(), f->enabled());
    const Vec3 deck = f->deckPosition();
    // The deck is reported besides the entry's "position", which is that of the object carrying
    // the component.
    e["deck"] = {deck.x, deck.y, deck.z};
    // A negative index means the ferry is at no dock and is written as null. The test is for below
    // zero because dock 0 is a real dock.
    e["docked"] = f->dockedAt() < 0 ? json(nullptr) : json(f->dockedAt());
    e["headingFor"] = f->headingFor();
    e["carrying"] = f->carrying();
    e["secondsToDeparture"] = f->secondsToDeparture();
    e["secondsToArrival"] = f->secondsToArrival();
    return e;
}

// --- the turning bridge ---

void CheckBridge(const GameObject* o, const ProblemAt& problem) {
    auto* b = o->GetComponent<enemies::TurningBridge>();
    if (!b) return;
    const std::string who = "the turning bridge \"" + o->name + "\"";
    if (!(b->length >= 2.0f && b->length <= 30.0f)) {
        problem(o, who + " is " + Metres(b->length) + " long; give it 2 to 30 m (the gap and a little of each bank)");
    }
    // The bridge lines up again only if whole steps add up to a half turn. 60 degrees gives 3
    // steps and passes; 50 gives 3.6, which is 0.4 from a whole number, and is refused. The small
    // tolerance allows for rounding in steps such as 180 / 7. A step of 0 skips the division and
    // is caught by the 15 degree minimum.
    const float steps = b->stepDegrees > 0.0f ? 180.0f / b->stepDegrees : 0.0f;
    if (b->stepDegrees < 15.0f || std::fabs(steps - std::round(steps)) > 1e-3f) {
        problem(o, who + " turns " + std::to_string(b->stepDegrees) + " degrees a step: it would never line up with the "
                         "way again; give it 180 divided by a whole number (180, 90, 60, 45, 30, ...), at least 15");
    }
    CheckLandings(o, *b, who, "make it long enough to reach a little way onto both banks", problem);
    if (!(b->turnSeconds >= 0.3f && b->turnSeconds <= 10.0f)) {
        problem(o, who + " takes " + std::to_string(b->turnSeconds) + " s a turn; give it 0.3 to 10 s");
    }
    // The rest while turned away has only an upper limit, so 0 is accepted there, while the rest
    // lined up needs at least 1.5 s. Either one out of range gives the same message with both
    // values.
    if (!(b->alignedSeconds >= 1.5f && b->alignedSeconds <= 20.0f) || b->restSeconds > 20.0f) {
        problem(o, who + " rests " + std::to_string(b->alignedSeconds) + " s lined up (and " + std::to_string(b->restSeconds) +
                       " s turned away); give it 1.5 to 20 s lined up (a player needs time to see it and go) and at "
                       "most 20 s turned away");
    }
}

json BridgeEntry(const enemies::TurningBridge* b) {
    json e = Entry("bridge", b->gameObject(), b->enabled());
    e["angle"] = b->angle();
    e["aligned"] = b->aligned();
    e["secondsAligned"] = b->secondsAligned();
    e["secondsUntilAligned"] = b->secondsUntilAligned();
    e["carrying"] = b->carrying();
    return e;
}

// --- coloured gates ---

bool IsRedGate(const GameObject* o) {
    auto* gate = o->GetComponent<ObstacleAnimController>();
    return gate && gate->obstacleColorCode == ColorCode::red;
}
// The complement of IsRedGate: an object with an ObstacleAnimController passes exactly one of the
// two, and a colour added later would count as shut.
bool IsShutGate(const GameObject* o) {
    auto* gate = o->GetComponent<ObstacleAnimController>();
    return gate && gate->obstacleColorCode != ColorCode::red;
}

}  // namespace

// Built on the first call and shared afterwards, so references to the rows stay valid. Rows are
// filled by position, so a new field in the middle of HazardKind shifts every row. The zone, check
// and dump entries can be null, and a caller has to test them first.
const std::vector<HazardKind>& HazardKinds() {
    static const std::vector<HazardKind> kinds = {
        {"guard", "guard", "guard", "SmallEnemyController, AI_Brain, AI_Offmesh", BotApproach::Fight,
         Has<SmallEnemyController>, nullptr, nullptr, DumpGuards},
        {"melee", "melee", "meleeEnemy", "EnemyController", BotApproach::KeepOut, Has<EnemyController>, MeleeZone,
         nullptr,
         [](json& list) {
             for (EnemyController* c : InPlay<EnemyController>()) list.push_back(Entry("melee", c->gameObject(), c->isActive));
         }},
        {"shooter", "shooter", "shooter", "Enemy_Ai_Custom_CK", BotApproach::Fight, Has<Enemy_Ai_Custom_CK>, nullptr,
         nullptr, DumpShooters},
        {"boss", "boss", "boss", "Boss", BotApproach::Fight, Has<Boss>, nullptr, nullptr,
         [](json& list) {
             for (Boss* c : InPlay<Boss>()) list.push_back(Entry("boss", c->gameObject(), c->isActive));
         }},
        {"pacing crowd", "crowd", "crowd", "SmartAiEnemyAnimatorHandler", BotApproach::Ignore,
         Has<SmartAiEnemyAnimatorHandler>, nullptr, nullptr,
         [](json& list) {
             for (SmartAiEnemyAnimatorHandler* c : InPlay<SmartAiEnemyAnimatorHandler>()) {
                 // "active" here is the handler's canLeftRightTrigger flag. Both crowd rows write
                 // the kind "crowd", so the dump does not tell pacing from dancing.
                 list.push_back(Entry("crowd", c->gameObject(), c->canLeftRightTrigger));
             }
         }},
        {"dancing crowd", "crowd", "crowd.dancing", "", BotApproach::Ignore, Has<DancingEnemyAnimatorHandler>, nullptr,
         nullptr,
         [](json& list) {
             for (DancingEnemyAnimatorHandler* c : InPlay<DancingEnemyAnimatorHandler>()) {
                 // No state is read for a dancing crowd; being in play is enough to count as
                 // active.
                 list.push_back(Entry("crowd", c->gameObject(), true));
             }
         }},
        {"sweeper", "sweeper", "sweeper", "SweepMotion", BotApproach::TimeCrossing, Has<DestroyDragable>, SweepZone,
         CheckSweep,
         [](json& list) {
             // Sweepers are recognised by DestroyDragable, not by SweepMotion. One without a
             // SweepMotion is still listed, but it gets no zone and CheckSweep passes over it.
             for (DestroyDragable* c : InPlay<DestroyDragable>()) {
                 list.push_back(Entry("sweeper", c->gameObject(), c->enabled()));
             }
         }},
        {"grenade", "grenade", "grenade", "Grenade", BotApproach::KeepOut, Has<Grenade>, nullptr, CheckGrenade,
         [](json& list) {
             for (Grenade* c : InPlay<Grenade>()) list.push_back(Entry("grenade", c->gameObject(), c->enabled()));
         }},
        {"ferry", "ferry", "ride.ferry", "MovingPlatform", BotApproach::Ride, Has<enemies::MovingPlatform>, nullptr,
         CheckFerry,
         [](json& list) {
             for (enemies::MovingPlatform* f : InPlay<enemies::MovingPlatform>()) list.push_back(FerryEntry(f));
         }},
        {"turning bridge", "bridge", "ride.turningBridge", "TurningBridge", BotApproach::Ride,
         Has<enemies::TurningBridge>, nullptr, CheckBridge,
         [](json& list) {
             for (enemies::TurningBridge* b : InPlay<enemies::TurningBridge>()) list.push_back(BridgeEntry(b));
         }},
        {"patrol", "", "waypoints", "AI_Brain, PathBuilder_KW", BotApproach::Fight, IsPatrol},
        {"barrier", "", "barrier", "", BotApproach::WalkRound, Has<StopEnemy>},
        {"hop", "", "", "OffMeshLink", BotApproach::Ignore,
         [](const GameObject* o) {
             // Only links that are not carried count as hops; otherwise a ride's link would be
             // counted a second time beside the ride.
             auto* l = o->GetComponent<engine::OffMeshLink>();
             return l && !l->carried;  // a ride's way over is the ride's own row
         }},
        {"red gate", "", "", "ObstacleAnimController", BotApproach::WalkRound, IsRedGate},
        {"shut gate", "", "", "ObstacleAnimController", BotApproach::WalkRound, IsShutGate},
        {"obstacle", "", "", "", BotApproach::WalkRound, [](const GameObject* o) { return o->tag == "obstacle"; }},
        {"islands", "", "", "", BotApproach::Ignore, [](const GameObject* o) { return o->name == "water"; }},
    };
    return kinds;
}

// Has to run before a level that uses SweepMotion is read, or the type is not found. Running it
// again just replaces the parser with the same one.
void RegisterHazardComponentTypes() { RegisterComponentType("SweepMotion", ParseSweepMotion); }

}  // namespace game::content
