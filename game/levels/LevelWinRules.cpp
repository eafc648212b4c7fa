/*
 * Judges whether a level can be won by walking a navigation mesh baked from a copy of its ground,
 * and lists a problem for each rule it breaks. WithBuiltLevel builds the level switched off,
 * CopyJudgedGround puts copies of its ground under a scratch object, the bake turns those into a
 * mesh, and WinCheck collects the level's objects and measures walks between them. The mesh
 * queries are static calls that name no surface, so the judged surface has to stay the one in use
 * until the check returns. Problems are placed through the build trace, which leads from a built
 * object back to its spot in the level file.
 */
#include "game/levels/LevelWinRules.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/characters/ObjectDetector.h"
#include "game/characters/Boss.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/levels/HazardKinds.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/PathBuilder_KW.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace game::content {

using engine::GameObject;
using engine::Vec3;

namespace {

// Where the father stands when a level starts (the level's root is placed at the same spot).
const Vec3 kStart(0.0f);

// How far from the mesh a point may be and still count as on it: things stand on the ground,
// ranges and gate leaves float a little above it.
constexpr float kOnMesh = 1.2f;
// For things whose origin may sit farther off the ground, such as the finish and the hazards: an
// origin 2 m above the mesh fails kOnMesh but passes here.
constexpr float kNearMesh = 3.0f;

// The level's space: anything beyond this is a typo (a lost minus sign, a missing decimal point).
constexpr float kMaxSide = 150.0f;
// These bounds are compared with world positions, so a child is judged where its parents put it.
constexpr float kMinY = -30.0f, kMaxY = 40.0f;
constexpr float kMinZ = -40.0f, kMaxZ = 800.0f;
// Measured along z only, from kStart.
constexpr float kMinFinish = 10.0f, kMaxFinish = 600.0f;
// A straight line from the guard to a waypoint, not the length of the walk.
constexpr float kMaxPatrolSpan = 40.0f;
// The way a coloured gate shuts, in its own space (its leaves span 2.8 m between the posts).
const Vec3 kKeyGateSpan(3.2f, 2.0f, 0.8f);

// One decimal per part, as in "(0.0, -0.5, 16.0)"; snprintf cuts a longer text at the buffer's end
// instead of writing past it.
std::string Fmt(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}

std::string Metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", m);
    return buf;
}

// Serves one Run: the lists and counters fill up and are not cleared. It keeps references to the
// spec, the trace and the problem list, and plain pointers to the level's objects, so all of them
// have to outlive it.
class WinCheck {
public:
    WinCheck(const LevelSpec& spec, const BuildTrace& trace, LevelProblems& out) : spec_(spec), trace_(trace), out_(out) {}

    // `built`'s ground (its judged ground, baked on `surface` over the copies under `scratch`)
    // is what the walking is judged on.
    void Run(GameObject* root, const engine::NavMeshBakeResult& bake, const JudgedGround& ground,
             engine::NavMeshSurface* surface, engine::Transform* scratch) {
        // Collect compares objects with root_, so it has to be set first.
        root_ = root;
        CheckSpecValues(spec_.root);
        // Fills the lists that the later checks read. The root goes in as switched on, because a
        // level under check is usually switched off as a whole.
        Collect(root, true);
        CheckPlacement();
        // The ends come from the copied ground, but the owner is the level's own object, which is
        // what lets PosOf find a file position for it.
        for (const JudgedLink& l : ground.links) links_.push_back({l.owner, l.start, l.end});
        // Without a mesh each walk would fail and be reported separately, so this single problem
        // replaces all the walking checks.
        if (!bake.ok()) {
            Problem(root, "the walkable ground does not bake into a navigation mesh (" + bake.message +
                              "): the father could not walk anywhere");
        } else {
            CheckReachable();
            // Has to come last: it bakes the same surface again with gates shut, and it passes
            // silently over a missing start or an unreachable finish because CheckReachable has
            // already reported them.
            if (surface && scratch) CheckKeyOnlyGates(surface, scratch);
        }
    }

private:
    // The file position of the nearest object that came from the file.
    SourcePos PosOf(const GameObject* o) const {
        // An object without a trace entry takes the position of its closest ancestor that has one.
        // Null, or a chain with no entry at all, ends at the position of the file's root object.
        for (const engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) {
            auto it = trace_.find(t->gameObject());
            if (it != trace_.end()) return it->second->pos;
        }
        return spec_.root.pos;
    }
    void Problem(const GameObject* at, std::string message) { out_.push_back({spec_.file, PosOf(at), std::move(message)}); }
    void ProblemAt(SourcePos pos, std::string message) { out_.push_back({spec_.file, pos, std::move(message)}); }

    // Values written in the file itself.
    void CheckSpecValues(const ObjectSpec& s) {
        // Reads the file's data, not the built objects, so a scale is judged as written and before
        // any parent's scale is multiplied in. An object that writes no scale passes.
        if (s.scale && (s.scale->x <= 0.0f || s.scale->y <= 0.0f || s.scale->z <= 0.0f)) {
            ProblemAt(s.pos, "\"" + (s.name.empty() ? s.templateName : s.name) + "\" has the scale " + Fmt(*s.scale) +
                                 ": every part must be above 0 (a zero or negative scale breaks its colliders; turn it "
                                 "with \"rotation\" instead)");
        }
        for (const ObjectSpec& c : s.children) CheckSpecValues(c);
    }

    // Sorts the switched-on objects into the lists by tag and component. `on` is handed down, so
    // everything under a switched-off object is left out even if it is itself switched on; the
    // root counts as on whatever its own state.
    void Collect(GameObject* o, bool on) {
        on = on && (o == root_ || o->activeSelf());
        if (on) {
            all_.push_back(o);
            if (o->tag == "Finish") finish_.push_back(o);
            if (o->tag == "ball") balls_.push_back(o);
            // An object can enter hazards_ more than once, for example when it is tagged
            // "obstacle" and also carries a SmallEnemyController. The list is only searched for
            // its nearest member, which a repeat does not change.
            if (o->tag == "obstacle") hazards_.push_back(o);
            if (o->tag == "left") leftMarkers_++;
            if (o->tag == "right") rightMarkers_++;
            if (o->GetComponent<SmallEnemyController>()) {
                guards_.push_back(o);
                hazards_.push_back(o);
            }
            if (o->GetComponent<EnemyController>()) hazards_.push_back(o);
            if (o->GetComponent<DestroyDragable>()) hazards_.push_back(o);
            if (o->GetComponent<Enemy_Ai_Custom_CK>()) {
                shooters_.push_back(o);
                hazards_.push_back(o);
            }
            if (o->GetComponent<Boss>()) {
                bosses_.push_back(o);
                hazards_.push_back(o);
            }
            if (o->GetComponent<ObjectDetector>()) ++detectors_;
            // Red gates are left out because they open by themselves; the others wait for a key.
            if (auto* g = o->GetComponent<ObstacleAnimController>(); g && g->obstacleColorCode != ColorCode::red) {
                keyOnlyGates_.push_back(o);
            }
            if (o->GetComponent<SmartAiEnemyAnimatorHandler>()) crowds_.push_back(o);
        }
        for (engine::Transform* c : o->transform()->children()) Collect(c->gameObject(), on);
    }

    // Needs no mesh, so these problems are reported even when the ground does not bake.
    void CheckPlacement() {
        for (GameObject* o : all_) {
            // Objects without their own trace entry are passed over; otherwise one misplaced
            // object could be reported again for each part built beneath it.
            if (o == root_ || !trace_.count(o)) continue;
            const Vec3 p = o->transform()->position();
            // With these limits z = -30 passes and z = -50 is reported, as is an x of 1500 where
            // 150.0 was meant.
            if (std::fabs(p.x) > kMaxSide || p.y < kMinY || p.y > kMaxY || p.z < kMinZ || p.z > kMaxZ) {
                Problem(o, "\"" + o->name + "\" stands at " + Fmt(p) + ", outside the level's space (x within " +
                               Metres(kMaxSide) + " of the middle, y " + Metres(kMinY) + " to " + Metres(kMaxY) + ", z " +
                               Metres(kMinZ) + " to " + Metres(kMaxZ) + "): is a sign or a decimal point missing?");
            }
        }
        for (GameObject* s : shooters_) {
            auto* c = s->GetComponent<Enemy_Ai_Custom_CK>();
            if (!c->enemyBulletPrefab) Problem(s, "the shooter \"" + s->name + "\" has no projectile (enemyBulletPrefab)");
            if (!c->bulletStartPosRef) Problem(s, "the shooter \"" + s->name + "\" has no muzzle (bulletStartPosRef)");
        }
        for (GameObject* b : bosses_) {
            auto* c = b->GetComponent<Boss>();
            if (!c->enemyBulletPrefab) Problem(b, "the boss \"" + b->name + "\" has no projectile (enemyBulletPrefab)");
            if (!c->bulletStartPosRef) Problem(b, "the boss \"" + b->name + "\" has no muzzle (bulletStartPosRef)");
            if (c->myAngles.size() < 2) Problem(b, "the boss \"" + b->name + "\" needs two poses to swing between (myAngles)");
            if (!c->pathBlockerWall) {
                Problem(b, "the boss \"" + b->name + "\" has no pathBlockerWall: nothing holds the father back until it falls");
            }
        }
        // One detector anywhere in the level satisfies this. It is reported once for the level, at
        // the first shooter, or at the first boss when there are no shooters.
        if ((!shooters_.empty() || !bosses_.empty()) && detectors_ == 0) {
            Problem(shooters_.empty() ? bosses_.front() : shooters_.front(),
                    "the level has shooters or a boss but no detector (ObjectDetector, the \"detector\" template) to "
                    "wake them: they would never fire and the boss's life bar would never show");
        }
        // When both markers are missing, the message names "left"; "right" follows on the next
        // check.
        if (!crowds_.empty() && (leftMarkers_ == 0 || rightMarkers_ == 0)) {
            Problem(crowds_.front(), "the level has pacing crowd characters but no " +
                                         std::string(leftMarkers_ == 0 ? "\"left\"" : "\"right\"") +
                                         "-tagged marker for them to turn at: they would walk off the level");
        }
        // Each kind of hazard's own requirements (its row of the hazard table).
        const game::content::ProblemAt problem = [this](const GameObject* at, std::string message) { Problem(at, std::move(message)); };
        for (GameObject* o : all_) {
            // A row's Check is handed every collected object, not just those of its own kind.
            for (const HazardKind& kind : HazardKinds()) {
                if (kind.Check) kind.Check(o, problem);
            }
        }
    }

    // `at` receives the nearest point on the mesh and is left untouched when there is none within
    // reach.
    bool OnMesh(Vec3 p, float within, Vec3* at = nullptr) const {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(p, within, hit)) return false;
        if (at) *at = hit.position;
        return true;
    }

    // Length of the walk from `from` to `to`, or a negative number when it cannot be walked.
    float WalkLength(Vec3 from, Vec3 to, float within) const {
        // Both ends are first moved onto the mesh, so the height at which an object floats does
        // not add to the length. `within` applies to each end alike.
        Vec3 a, b;
        if (!OnMesh(from, within, &a) || !OnMesh(to, within, &b)) return -1.0f;
        engine::NavMeshPath path;
        // A path that gets only part of the way counts as no walk at all.
        if (!engine::NavMesh::CalculatePath(a, b, path) || path.status != engine::NavMeshPathStatus::Complete) return -1.0f;
        // A complete path must also end at the target: a last corner 0.6 m away from it is
        // refused.
        if (path.corners.empty() || glm::distance(path.corners.back(), b) > 0.5f) return -1.0f;
        return path.length();
    }

    void CheckReachable() {
        Vec3 start;
        // Everything below is measured from the start, so without one this single problem is
        // reported and the rest is skipped, the patrols included.
        if (!OnMesh(kStart, kOnMesh, &start)) {
            Problem(root_, "there is no walkable ground where the father starts (the origin)");
            return;
        }
        for (const Link& l : links_) {
            // The two ends are tested separately, so one link can give two problems.
            for (const Vec3& end : {l.start, l.end}) {
                if (!OnMesh(end, kOnMesh)) {
                    Problem(l.owner, "the off-mesh link on \"" + l.owner->name + "\" has an end at " + Fmt(end) +
                                         " with no walkable ground within " + Metres(kOnMesh) + ": agents cannot take it");
                }
            }
        }
        for (GameObject* f : finish_) {
            const Vec3 p = f->transform()->position();
            const float along = std::fabs(p.z - kStart.z);
            if (along < kMinFinish || along > kMaxFinish) {
                Problem(f, "the finish is " + Metres(along) + " down the level; keep it between " + Metres(kMinFinish) +
                               " and " + Metres(kMaxFinish));
            }
            if (WalkLength(start, p, kNearMesh) < 0.0f) {
                Problem(f, "the finish at " + Fmt(p) + " cannot be reached on the navigation mesh from the start: "
                           "close the gap in the ground or bridge it with an OffMeshLink");
            }
        }

        // Infinity stands for "no hazard". A reachable ball has a finite distance, so the
        // comparison further down then fails and nearestHazardObj is not read while it is null.
        float nearestHazard = engine::Mathf::Infinity;
        const GameObject* nearestHazardObj = nullptr;
        for (GameObject* h : hazards_) {
            const Vec3 p = h->transform()->position();
            float d = WalkLength(start, p, kNearMesh);
            // A hazard that cannot be walked to still counts, by its straight-line distance. That
            // is never longer than a walk would be, so the rule leans towards asking for an
            // earlier ball.
            if (d < 0.0f) d = glm::distance(start, p);
            if (d < nearestHazard) {
                nearestHazard = d;
                nearestHazardObj = h;
            }
        }
        if (balls_.empty()) {
            Problem(root_, "the level has no loose ball (template \"ball\", tag \"ball\"): the father starts on one, "
                           "and the first obstacle that knocks it off ends the attempt");
        } else {
            float nearestBall = engine::Mathf::Infinity;
            for (GameObject* b : balls_) {
                // Balls use the tighter kOnMesh, unlike hazards, because the father has to get to
                // the ball itself.
                const float d = WalkLength(start, b->transform()->position(), kOnMesh);
                if (d >= 0.0f && d < nearestBall) nearestBall = d;
            }
            if (nearestBall == engine::Mathf::Infinity) {
                Problem(balls_.front(), "no loose ball of the level can be walked to from the start");
            } else if (nearestBall >= nearestHazard) {
                // Equal distances are reported too. With the nearest hazard at 12 m, a ball at 4 m
                // passes and balls at 12 m or 14 m do not.
                Problem(nearestHazardObj, "\"" + nearestHazardObj->name + "\" is " + Metres(nearestHazard) +
                                              " from the start, before the nearest loose ball (" + Metres(nearestBall) +
                                              "): put a ball in the opening so the father has one to spare");
            }
        }

        for (GameObject* g : guards_) CheckPatrol(g);
    }

    // Green and blue gates open only from a keyboard (G, B): on a phone they are walls that cost
    // a ball. The way to the finish must not run through one, and must not need one: with every
    // such gate shut for good, the finish must still be reachable.
    void CheckKeyOnlyGates(engine::NavMeshSurface* surface, engine::Transform* scratch) {
        // Spares levels without such gates two more bakes.
        if (keyOnlyGates_.empty()) return;
        Vec3 start;
        if (!OnMesh(kStart, kOnMesh, &start)) return;
        // Only finishes that can be reached with the gates open go on to the second test, so a
        // failure there comes from the shut gates.
        std::vector<GameObject*> reachable;
        // Keeps each gate to one problem, even with several finishes or when both tests find it.
        std::vector<GameObject*> reported;
        for (GameObject* f : finish_) {
            Vec3 end;
            engine::NavMeshPath path;
            if (!OnMesh(f->transform()->position(), kNearMesh, &end) || !engine::NavMesh::CalculatePath(start, end, path) ||
                path.status != engine::NavMeshPathStatus::Complete)
                continue;  // already reported
            reachable.push_back(f);
            for (GameObject* g : keyOnlyGates_) {
                if (std::find(reported.begin(), reported.end(), g) != reported.end() || !WayThrough(path.corners, g))
                    continue;
                reported.push_back(g);
                KeyOnlyGateProblem(g, "the way to the finish runs through it");
            }
        }
        if (reachable.empty()) return;
        std::vector<GameObject*> shutGates;
        for (GameObject* g : keyOnlyGates_) {
            GameObject* shut = GameObject::Create("shutGate", scratch);
            shut->transform()->SetPositionAndRotation(g->transform()->position(), g->transform()->rotation());
            shut->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Obstacle, Vec3(0.0f, 1.0f, 0.0f),
                                                      kKeyGateSpan);
            shutGates.push_back(shut);
        }
        // From here until the bake at the end, WalkLength answers from the mesh with the gates
        // shut.
        if (surface->Bake().ok()) {
            for (GameObject* f : reachable) {
                if (WalkLength(start, f->transform()->position(), kNearMesh) >= 0.0f) continue;
                // All gates were shut together, so the test cannot tell which one matters: each
                // gate not yet reported gets the problem.
                for (GameObject* g : keyOnlyGates_) {
                    if (std::find(reported.begin(), reported.end(), g) == reported.end()) {
                        KeyOnlyGateProblem(g, "with such gates shut the finish cannot be reached");
                    }
                }
                // Every gate has been reported by now, so another finish could add nothing.
                break;
            }
        }
        // The judged ground goes back as it was (the editor keeps showing it).
        for (GameObject* shut : shutGates) engine::World::Current().DestroyImmediate(shut);
        surface->Bake();
    }

    // Whether the walk along `corners` passes between the posts of gate `g`.
    static bool WayThrough(const std::vector<Vec3>& corners, const GameObject* g) {
        const engine::Transform* t = g->transform();
        for (size_t i = 1; i < corners.size(); ++i) {
            const float length = glm::distance(corners[i - 1], corners[i]);
            // Rounding down keeps the samples less than 0.4 m apart, half the gate's 0.8 m depth,
            // so a straight crossing cannot slip between two of them. A 0.5 m stretch gives 2
            // steps of 0.25 m; one shorter than 0.2 m still gets its two ends tested.
            const int steps = std::max(1, int(length / 0.2f));
            for (int k = 0; k <= steps; ++k) {
                const Vec3 p = glm::mix(corners[i - 1], corners[i], float(k) / float(steps));
                const Vec3 local = t->InverseTransformPoint(p);
                // Tested in the gate's own space, so its rotation needs no special care: 1.6 m to
                // either side of its middle and 0.4 m before and behind.
                if (std::fabs(local.x) < kKeyGateSpan.x * 0.5f && std::fabs(local.z) < kKeyGateSpan.z * 0.5f) return true;
            }
        }
        return false;
    }

    // Expects a gate from keyOnlyGates_: Collect has made sure that it carries an
    // ObstacleAnimController and is not red.
    void KeyOnlyGateProblem(const GameObject* g, const std::string& why) {
        const bool green = g->GetComponent<ObstacleAnimController>()->obstacleColorCode == ColorCode::green;
        Problem(g, std::string("the ") + (green ? "green" : "blue") + " gate at " + Fmt(g->transform()->position()) +
                       " opens only from a keyboard (" + (green ? "G" : "B") +
                       "): on a phone it is a wall that costs a ball, and " + why +
                       "; make it a red gate (it opens by itself) or put it where the way does not pass");
    }

    // Works from the guard outwards, to its manager, its path and then its points, and returns at
    // the first missing link because the next test depends on it.
    void CheckPatrol(GameObject* guard) {
        auto* brain = guard->GetComponent<AI_Brain>();
        const Vec3 at = guard->transform()->position();
        // No walk can be measured from a guard that is off the mesh, so its patrol is not looked
        // at.
        if (!OnMesh(at, kOnMesh)) {
            Problem(guard, "the guard \"" + guard->name + "\" stands at " + Fmt(at) + ", off the walkable ground");
            return;
        }
        if (!brain) return;  // a guard may stand still
        GameObject* manager = brain->waypointManager.get();
        auto* path = manager ? manager->GetComponent<PathBuilder_KW>() : nullptr;
        if (!path) {
            Problem(guard, "the guard \"" + guard->name + "\" patrols (AI_Brain) but its waypointManager names no "
                           "PathBuilder_KW (a \"waypoints\" object): it would stand still");
            return;
        }
        if (path->pathPoints.empty()) {
            Problem(manager, "the patrol \"" + manager->name + "\" has no waypoints");
            return;
        }
        // Each waypoint is measured from where the guard is placed, not from the waypoint before
        // it. The numbers in the messages count from 0.
        for (size_t i = 0; i < path->pathPoints.size(); ++i) {
            GameObject* p = path->pathPoints[i].get();
            if (!p) {
                Problem(manager, "waypoint " + std::to_string(i) + " of the patrol \"" + manager->name + "\" names no object");
                // An empty entry does not end the check; the remaining waypoints are still judged.
                continue;
            }
            const Vec3 w = p->transform()->position();
            if (glm::distance(w, at) > kMaxPatrolSpan) {
                Problem(manager, "waypoint " + std::to_string(i) + " of the patrol \"" + manager->name + "\" is " +
                                     Metres(glm::distance(w, at)) + " from its guard; keep a patrol within " +
                                     Metres(kMaxPatrolSpan));
            }
            // Independent of the distance test above: a waypoint 45 m away on connected ground
            // gives one problem, and one 45 m away across a gap gives two.
            if (WalkLength(at, w, kOnMesh) < 0.0f) {
                Problem(manager, "waypoint " + std::to_string(i) + " of the patrol \"" + manager->name + "\" at " + Fmt(w) +
                                     " cannot be walked to by the guard \"" + guard->name + "\"");
            }
        }
    }

    struct Link {
        GameObject* owner;
        Vec3 start, end;
    };

    const LevelSpec& spec_;
    const BuildTrace& trace_;
    LevelProblems& out_;
    GameObject* root_ = nullptr;
    // Not owned: these point into the built level, which must not lose objects while the check
    // runs.
    std::vector<GameObject*> all_, finish_, balls_, hazards_, guards_, shooters_, bosses_, crowds_;
    std::vector<Link> links_;
    std::vector<GameObject*> keyOnlyGates_;
    int detectors_ = 0, leftMarkers_ = 0, rightMarkers_ = 0;
};

}  // namespace

// Works in two passes, since a wall can come before its boss in the tree: the first gathers the
// switched-on objects and the walls, the second copies. A null root gives an empty result.
JudgedGround CopyJudgedGround(GameObject* root, engine::Transform* into) {
    JudgedGround out;
    std::vector<GameObject*> on;
    std::vector<const GameObject*> walls;
    std::function<void(GameObject*, bool)> collect = [&](GameObject* o, bool active) {
        // The root counts as on whatever its state, as in WinCheck's Collect, so that both judge
        // the same objects.
        active = active && (o == root || o->activeSelf());
        if (!active) return;
        on.push_back(o);
        // Only a switched-on boss takes its wall away; the wall of a switched-off one stays in the
        // ground.
        if (auto* boss = o->GetComponent<Boss>(); boss && boss->pathBlockerWall) walls.push_back(boss->pathBlockerWall.get());
        for (engine::Transform* c : o->transform()->children()) collect(c->gameObject(), true);
    };
    if (root) collect(root, true);
    out.bossWallDown = !walls.empty();
    auto underWall = [&](const GameObject* o) {
        for (const GameObject* w : walls) {
            if (o->transform()->IsChildOf(w->transform())) return true;
        }
        return false;
    };
    for (GameObject* o : on) {
        // Skips links as well as sources, so a link that belongs to the wall is not judged either.
        if (underWall(o)) continue;
        for (auto* src : o->GetComponents<engine::NavMeshSource>()) {
            GameObject* c = GameObject::Create("source", into);
            c->transform()->SetPositionAndRotation(o->transform()->position(), o->transform()->rotation());
            // The world scale goes in as the copy's local scale, which is right only while `into`
            // is itself unscaled.
            c->transform()->SetLocalScale(o->transform()->lossyScale());
            c->AddComponent<engine::NavMeshSource>(src->kind, src->center, src->size);
        }
        for (auto* link : o->GetComponents<engine::OffMeshLink>()) {
            GameObject* c = GameObject::Create("link", into);
            auto* l = c->AddComponent<engine::OffMeshLink>();
            // The link's world ends become the copy's own points, so the new object and `into`
            // have to stay unmoved at the origin.
            l->startPoint = link->startPosition();
            l->endPoint = link->endPosition();
            l->biDirectional = link->biDirectional;
            l->cost = link->cost;
            l->carried = link->carried;
            // Names the original object as owner, because the copies have no entry in the build
            // trace.
            out.links.push_back({o, l->startPoint, l->endPoint});
        }
    }
    return out;
}

// Without a root or a trace nothing is judged and the list comes back empty. The ground must have
// been baked already, with its result in `built.bake`.
LevelProblems CheckLevelWinnable(const LevelSpec& spec, const BuiltLevel& built) {
    LevelProblems problems;
    if (built.root && built.trace)
        WinCheck(spec, *built.trace, problems).Run(built.root, built.bake, built.ground, built.surface, built.scratch);
    return problems;
}

void WithBuiltLevel(const LevelSpec& spec, const std::function<void(const BuiltLevel&)>& check) {
    engine::World& world = engine::World::Current();
    // Lives only for this call, like the level and the scratch objects, so `check` must not keep
    // any pointer it finds in BuiltLevel.
    BuildTrace trace;
    // Built inside an outer build and switched off before it ends, so nothing of the level wakes.
    world.BeginBuild();
    GameObject* root = BuildLevel(spec, nullptr, &trace);
    if (root) root->SetActive(false);
    world.EndBuild();
    // `check` is not called when the level cannot be built.
    if (!root) return;
    // The judged ground is baked on a scratch surface; the scene's own goes back in use after.
    engine::NavMeshSurface* inUse = engine::NavMeshSurface::current();
    GameObject* scratch = GameObject::Create("levelCheckNavigation");
    auto* surface = scratch->AddComponent<engine::NavMeshSurface>();
    // Keeps the rest of the scene out of the bake: only the copies under `scratch` count.
    surface->collectObjects = engine::NavMeshCollectObjects::Children;
    BuiltLevel built;
    built.root = root;
    built.trace = &trace;
    // The copies have to be in place before the bake below, which works from them.
    built.ground = CopyJudgedGround(root, scratch->transform());
    built.bake = surface->Bake();
    built.surface = surface;
    built.scratch = scratch->transform();
    check(built);
    // The scratch surface goes first, and then the scene's earlier one is made current; if there
    // was none, there is nothing to put back.
    world.DestroyImmediate(scratch);
    if (inUse) inUse->MakeCurrent();
    world.DestroyImmediate(root);
}

LevelProblems CheckLevelWinnable(const LevelSpec& spec) {
    LevelProblems problems;
    // The list is carried out of the callback by reference, and it stays empty when the level
    // could not be built.
    WithBuiltLevel(spec, [&](const BuiltLevel& built) { problems = CheckLevelWinnable(spec, built); });
    return problems;
}

}  // namespace game::content
