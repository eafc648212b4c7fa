// Every kind of hazard a level can hold, in one table: what it is called, the template that
// places it, the component types that tune it, the zone a player keeps out of, what the
// driver's dump shows of it, what the level checker requires of it and how the bot goes
// about it. The checker, the bot's survey, the dump and the level-set tests all read this
// table; a new kind is a behaviour, a template and one row here.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Bounds.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace game::content {

// How the bot deals with a kind (what a player learns to do).
enum class BotApproach {
    Fight,        // kick it (guards) or shoot it (gunmen, the boss): the foe list
    KeepOut,      // walk round its zone
    TimeCrossing, // wait short of where it sweeps and cross when it has swung away
    WalkRound,    // plain obstacles and walls: the collider's own box
    Ignore,       // harmless to the stack
    Ride,         // wait at the bank for it, tap it aboard when it is there, ride it across
};

using ProblemAt = std::function<void(const engine::GameObject* at, std::string message)>;

struct HazardKind {
    const char* name;          // as the level-set census and the docs call it
    const char* dumpKind;      // the dump's "kind" ("" when the dump leaves it out)
    const char* templateName;  // the level template that places it ("" when none)
    const char* components;    // the component types that tune it, comma separated
    BotApproach approach;
    // Whether `o` is one of this kind (the census asks every object of a level).
    bool (*Is)(const engine::GameObject* o);
    // The zone a player keeps out of around `o`, when `o` has one; false otherwise.
    bool (*Zone)(const engine::GameObject* o, engine::Bounds& zone) = nullptr;
    // Reports what the checker requires of `o` and `o` lacks (called for every object).
    void (*Check)(const engine::GameObject* o, const ProblemAt& problem) = nullptr;
    // Appends the dump's entries of this kind in the current scene.
    void (*Dump)(nlohmann::json& list) = nullptr;
};

// In the dump's order.
const std::vector<HazardKind>& HazardKinds();

// The level-file component types that belong to the table's rows alone. Safe to call again.
void RegisterHazardComponentTypes();

}  // namespace game::content
