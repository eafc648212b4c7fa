// What the bot knows about the placed level: the things worth walking to (coins, loose balls),
// the things that knock balls off the stack, and the route to the finish. It reads the scene
// the way a player reads the screen: by what things are (tags and names), never by peeking
// at the controllers' private state.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace game::bot {

enum class PickupKind { Coin, Ball };

struct Pickup {
    engine::Ref<engine::GameObject> object;
    PickupKind kind = PickupKind::Coin;
    bool alive() const { return object && !object->isDestroyPending() && object->activeInHierarchy(); }
    engine::Vec3 position() const { return object->transform()->position(); }
};

// Something that knocks stacked balls off. Its collider is read live: coloured gates move.
struct Hazard {
    engine::Ref<engine::Collider> collider;
    bool moving = false;  // part of a coloured gate (it opens and closes)
    int gate = -1;        // which of the survey's gates, when moving
    // A zone to keep out of instead of the collider's own box: where a sweeping wall sweeps,
    // the reach of a melee enemy. `crossing` marks a wall whose crossing is timed.
    bool zoned = false;
    engine::Bounds zone;
    engine::Ref<engine::GameObject> crossing;
    bool live() const {
        return collider && collider->enabled() && collider->gameObject()->activeInHierarchy() &&
               !collider->gameObject()->isDestroyPending();
    }
    engine::Bounds bounds() const { return zoned ? zone : collider->bounds(); }
};

// What fights back: guards to kick (tag "Enemy"), gunmen to shoot (tags "enemyai", "boss").
enum class FoeKind { Guard, Shooter, Boss };

struct Foe {
    engine::Ref<engine::GameObject> object;
    FoeKind kind = FoeKind::Guard;
    bool alive() const { return object && !object->isDestroyPending() && object->activeInHierarchy(); }
    engine::Vec3 position() const { return object->transform()->position(); }
};

// A coloured gate: the animated object whose leaves are hazards. The way through it runs
// along its forward axis, through its middle.
struct Gate {
    engine::Ref<engine::Transform> root;
    std::vector<int> hazards;
};

// One point of the route, in the order the father passes them (by z).
struct RoutePoint {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 position{0.0f};
};

class LevelSurvey {
public:
    // Reads everything under `level` (the placed level template). An empty handle leaves the
    // survey empty.
    void Read(engine::GameObject* level);
    bool empty() const { return !level_; }
    engine::GameObject* level() const { return level_.get(); }

    const std::vector<Pickup>& pickups() const { return pickups_; }
    const std::vector<Hazard>& hazards() const { return hazards_; }
    const std::vector<Foe>& foes() const { return foes_; }
    const std::vector<Gate>& gates() const { return gates_; }
    // Progress triggers, the reward-area start, the gates and the finish, sorted by z.
    const std::vector<RoutePoint>& route() const { return route_; }
    // The finish ("Finish"), or the last route point when a level has none.
    bool hasFinish() const { return hasFinish_; }
    engine::Vec3 finish() const { return finish_; }
    // z of the reward area's start ("levelend"); past it nothing is worth a detour.
    float rewardAreaZ() const { return rewardAreaZ_; }

private:
    void Visit(engine::GameObject* go, int gate);

    engine::Ref<engine::GameObject> level_;
    std::vector<Pickup> pickups_;
    std::vector<Hazard> hazards_;
    std::vector<Foe> foes_;
    std::vector<Gate> gates_;
    std::vector<RoutePoint> route_;
    engine::Vec3 finish_{0.0f};
    bool hasFinish_ = false;
    float rewardAreaZ_ = engine::Mathf::Infinity;
};

// "2x" to "25x": the multiplier gates of the reward area.
bool IsMultiplierGateName(const std::string& name);

}  // namespace game::bot
