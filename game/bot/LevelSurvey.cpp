#include "game/bot/LevelSurvey.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "game/levels/HazardKinds.h"

#include <algorithm>
#include <cctype>

namespace game::bot {

// The length test comes first, so back() is never called on an empty name. "12x" builds 1, then
// 12, and passes; "1x" and "30x" fall outside the range, and "05x" fails on its leading zero.
bool IsMultiplierGateName(const std::string& name) {
    if (name.size() < 2 || name.size() > 3 || name.back() != 'x') return false;
    int n = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        n = n * 10 + (name[i] - '0');
    }
    if (name[0] == '0') return false;
    return n >= 2 && n <= 25;
}

void LevelSurvey::Read(engine::GameObject* level) {
    level_ = level;
    pickups_.clear();
    hazards_.clear();
    foes_.clear();
    gates_.clear();
    route_.clear();
    hasFinish_ = false;
    finish_ = engine::Vec3(0.0f);
    rewardAreaZ_ = engine::Mathf::Infinity;
    if (!level) return;
    Visit(level, -1);
    std::stable_sort(route_.begin(), route_.end(),
                     [](const RoutePoint& a, const RoutePoint& b) { return a.position.z < b.position.z; });
    if (!hasFinish_ && !route_.empty()) finish_ = route_.back().position;
}

void LevelSurvey::Visit(engine::GameObject* go, int gate) {
    // A coloured gate animates its leaves: anything below an animator moves with it.
    if (gate < 0 && go->GetComponent<engine::Animator>() != nullptr) {
        gate = int(gates_.size());
        gates_.push_back({go->transform(), {}});
    }
    const std::string& tag = go->tag;
    const engine::Vec3 at = go->transform()->position();
    if (tag == "coin") {
        pickups_.push_back({go, PickupKind::Coin});
    } else if (tag == "ball") {
        pickups_.push_back({go, PickupKind::Ball});
    } else if (tag == "obstacle") {
        for (engine::Collider* c : go->GetComponents<engine::Collider>()) {
            if (gate >= 0) gates_[size_t(gate)].hazards.push_back(int(hazards_.size()));
            Hazard h;
            h.collider = c;
            h.moving = gate >= 0;
            h.gate = gate;
            hazards_.push_back(h);
        }
    } else if (tag == "Enemy") {
        foes_.push_back({go, FoeKind::Guard});
    } else if (tag == "enemyai") {
        foes_.push_back({go, FoeKind::Shooter});
    } else if (tag == "boss") {
        foes_.push_back({go, FoeKind::Boss});
    } else if (tag == "levelprogress" || tag == "showconfetti") {
        route_.push_back({go, at});
    } else if (tag == "levelend") {
        route_.push_back({go, at});
        rewardAreaZ_ = std::min(rewardAreaZ_, at.z);
    } else if (tag == "Finish") {
        route_.push_back({go, at});
        if (!hasFinish_ || at.z < finish_.z) finish_ = at;
        hasFinish_ = true;
    } else if (IsMultiplierGateName(go->name)) {
        route_.push_back({go, at});
    }
    // Hazards with a zone are kept clear of it (where a wall sweeps, a brute's reach): each
    // kind is known by what it does, seen on screen, as the hazard table says.
    for (const content::HazardKind& kind : content::HazardKinds()) {
        engine::Bounds zone;
        if (!kind.Zone || !kind.Zone(go, zone)) continue;
        Hazard h;
        h.collider = go->GetComponent<engine::Collider>();
        h.zoned = true;
        h.zone = zone;
        if (kind.approach == content::BotApproach::TimeCrossing) h.crossing = go;
        hazards_.push_back(h);
    }
    // Inactive parts (the kids before the cage opens) are read too: they are part of the level.
    for (engine::Transform* child : go->transform()->children()) Visit(child->gameObject(), gate);
}

}  // namespace game::bot
