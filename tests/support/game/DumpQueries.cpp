/*
 * Runs driver scripts and searches the JSON dumps they print: RunToDump returns one, and the three
 * queries look for an entry in one of its arrays, taking an absent key as not found.
 */
#include "support/game/DumpQueries.h"

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

using Json = nlohmann::json;

Json RunToDump(HostSession& s, const std::string& script) {
    // The script must end with a newline, or "dump" would join its last line.
    EXPECT_EQ(s.Run(script + "dump\n"), 0) << s.errors();
    std::vector<Json> dumps = s.TakeDumps();
    EXPECT_FALSE(dumps.empty());
    return dumps.empty() ? Json::object() : dumps.back();
}

namespace {

bool Lists(const Json& dump, const char* key, const char* name) {
    if (!dump.contains(key)) return false;
    for (const Json& entry : dump[key]) {
        if (entry == name) return true;
    }
    return false;
}

}  // namespace

bool Shows(const Json& dump, const char* panel) { return Lists(dump, "active", panel); }
bool Played(const Json& dump, const char* clip) { return Lists(dump, "sounds", clip); }

bool Logged(const Json& dump, const std::string& text) {
    if (!dump.contains("log")) return false;
    for (const Json& line : dump["log"]) {
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testing_support
