// Levels a designer could save that load but cannot be won, or break the game's rules: each is
// the starting level with one thing wrong, and a word the checker's report must hold.
#pragma once

#include "game/levels/StarterLevel.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct BrokenLevel {
    const char* what;
    const char* says;  // a piece of the checker's message about it
    std::function<void(nlohmann::ordered_json& level)> breakIt;
};

inline nlohmann::ordered_json& Child(nlohmann::ordered_json& parent, const std::string& name) {
    for (auto& c : parent["children"]) {
        if (c.value("name", "") == name) return c;
    }
    return parent;
}

inline const std::vector<BrokenLevel>& BrokenLevels() {
    static const std::vector<BrokenLevel> levels = {
        {"no walkable ground where the father starts", "no walkable ground where the father starts",
         [](nlohmann::ordered_json& l) { Child(l, "Track")["children"].erase(0); }},
        {"the finish cut off", "cannot be reached",
         [](nlohmann::ordered_json& l) { Child(Child(l, "Track"), "ground")["scale"] = {8, 1, 8}; }},
        {"a zero scale", "every part must be above 0",
         [](nlohmann::ordered_json& l) { Child(Child(l, "Track"), "ground")["scale"] = {8, 0, 24}; }},
        {"two LevelsVariables", "LevelsVariables",
         [](nlohmann::ordered_json& l) {
             auto& records = Child(l, "LevelRecords")["components"];
             records.push_back(records[0]);
         }},
    };
    return levels;
}

// The starting level, broken as `b` says, as a level file's text.
inline std::string BrokenLevelText(const BrokenLevel& b) {
    auto level = nlohmann::ordered_json::parse(game::content::StarterLevelText("Level_broken"));
    b.breakIt(level);
    return level.dump(2);
}

}  // namespace testsupport
