/*
 * Rebuilds the field tables inside a Markdown document and leaves the text around them as it was.
 * A first pass finds the marked blocks and checks which types each one claims; a second pass
 * copies the text between blocks and puts a fresh table from the component registry into each. A
 * marker problem returns the input text unchanged with a message. Component types must be
 * registered before the call, since names are checked against the registry.
 */
#include "game/levels/FormatTables.h"

#include "game/levels/ComponentRegistry.h"

#include <set>
#include <sstream>
#include <vector>

namespace game::content {

namespace {

constexpr std::string_view kOpen = "<!-- fields of: ";
// The line feed is part of the match, so a marker has to end its line exactly here.
constexpr std::string_view kClose = " -->\n";
constexpr std::string_view kEnd = "<!-- end of fields -->\n";
constexpr std::string_view kRest = "every other type";

struct Block {
    size_t bodyBegin = 0, bodyEnd = 0;  // the table between the markers
    std::vector<std::string> types;     // empty: every other type
};

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

FormatTables WithCurrentFieldTables(const std::string& doc) {
    std::vector<Block> blocks;
    std::set<std::string> listed;
    int rest = -1;
    for (size_t at = doc.find(kOpen); at != std::string::npos; at = doc.find(kOpen, at + 1)) {
        const size_t close = doc.find(kClose, at);
        // Searching from `close` keeps an earlier end marker from matching; a missing `close`
        // passes through as npos, so one test covers both.
        const size_t end = close == std::string::npos ? close : doc.find(kEnd, close);
        if (end == std::string::npos) return {doc, "a \"<!-- fields of: ... -->\" marker has no \"<!-- end of fields -->\" after it"};
        Block b;
        b.bodyBegin = close + kClose.size();
        b.bodyEnd = end;
        const std::string names = doc.substr(at + kOpen.size(), close - at - kOpen.size());
        if (names == kRest) {
            if (rest >= 0) return {doc, "two tables claim \"every other type\"; keep one"};
            rest = int(blocks.size());
        } else {
            for (const std::string& t : Words(names)) {
                if (!FindComponentType(t)) return {doc, "a field table lists \"" + t + "\", which is no registered component type"};
                if (!listed.insert(t).second) return {doc, "\"" + t + "\" is listed by two field tables; keep one"};
                b.types.push_back(t);
            }
        }
        blocks.push_back(std::move(b));
    }
    if (blocks.empty()) return {doc, "no \"<!-- fields of: ... -->\" markers; put them back round the field tables"};
    std::vector<std::string> others;
    for (const std::string& t : ComponentTypeNames()) {
        if (!listed.count(t)) others.push_back(t);
    }
    if (rest < 0 && !others.empty()) return {doc, "no table for \"every other type\", so " + others.front() + " is listed nowhere"};
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // With bodies at 40-90 and 150-200, this copies 0-40, then 90-150, and the tail from 200;
        // the markers lie outside the bodies and survive.
        out += doc.substr(from, blocks[i].bodyBegin - from);
        out += ComponentSchemaTable(int(i) == rest ? others : blocks[i].types);
        from = blocks[i].bodyEnd;
    }
    out += doc.substr(from);
    return {out, ""};
}

}  // namespace game::content
