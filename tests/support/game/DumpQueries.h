// What tests that play through the driver ask of its dumps: run a script to its last dump,
// and whether a panel shows, a clip was asked for or the log holds a line.
#pragma once

#include "support/game/HostSession.h"

#include <nlohmann/json.hpp>

#include <string>

namespace testing_support {

// Runs `script`, then a dump, and returns that dump (an empty object, and a failed
// expectation, when the run failed or printed none).
nlohmann::json RunToDump(HostSession& s, const std::string& script);

bool Shows(const nlohmann::json& dump, const char* panel);            // in the dump's "active"
bool Played(const nlohmann::json& dump, const char* clip);            // in the dump's "sounds"
bool Logged(const nlohmann::json& dump, const std::string& text);     // a "log" line holds it

}  // namespace testing_support
