/*
 * Turns a level number into the library entry it plays, and puts that mapping into words.
 * EntryForLevel holds the rule and both describing functions ask it for entries, but
 * DescribeNumbering also prints the formula as text, so the two have to change together.
 */
#include "game/levels/LevelNumbering.h"

namespace game::content {

namespace {

int SetSize(const LevelLibrary& levels) { return int(levels.low.size() + levels.medium.size()); }

}  // namespace

const LevelEntry* EntryForLevel(const LevelLibrary& levels, int number) {
    if (number < 1) return nullptr;
    const int low = int(levels.low.size());
    if (number <= low) return &levels.low[size_t(number - 1)];
    if (levels.medium.empty()) return nullptr;
    // The remainder is taken from the whole level number, not from the count past the low files.
    // With 10 low and 30 medium files, level 11 plays medium[10], level 31 is the first to play
    // medium[0], and level 41 comes back to medium[10].
    return &levels.medium[size_t((number - 1) % int(levels.medium.size()))];
}

std::string DescribeLevel(const LevelLibrary& levels, int number) {
    const LevelEntry* e = EntryForLevel(levels, number);
    if (!e) {
        return "level " + std::to_string(number) + " has no level file (the set in " + levels.folder + " has " +
               std::to_string(SetSize(levels)) + " levels)";
    }
    std::string line = "level " + std::to_string(number) + " plays " + e->file;
    const int size = SetSize(levels);
    if (number > size) {
        // The earliest number that plays the same file.
        int first = number;
        // Entries are compared by address. The search is sure to find one: past the set the medium
        // list is not empty, and number minus its size is still above the low count.
        for (int n = 1; n < number; ++n) {
            if (EntryForLevel(levels, n) == e) {
                first = n;
                break;
            }
        }
        line += " (the set has " + std::to_string(size) + " levels; past them the numbers go round the " +
                std::to_string(levels.medium.size()) + " medium files, so level " + std::to_string(first) +
                " plays it too)";
    }
    return line;
}

std::string DescribeNumbering(const LevelLibrary& levels) {
    const int low = int(levels.low.size()), medium = int(levels.medium.size());
    const int size = low + medium;
    std::string out = "Levels: " + std::to_string(size) + " files in " + levels.folder + "\n";
    if (low > 0) out += "  levels 1-" + std::to_string(low) + " play " + levels.low.front().file + " to " + levels.low.back().file + "\n";
    if (medium > 0) {
        auto file = [&](int n) { return EntryForLevel(levels, n)->file; };
        out += "  every later level N plays medium file number (N-1) mod " + std::to_string(medium) + " + 1 in name order:\n";
        out += "  level " + std::to_string(low + 1) + " plays " + file(low + 1) + ", level " + std::to_string(size + 1) +
               " (past the set) plays " + file(size + 1) + " again\n";
    }
    return out;
}

}  // namespace game::content
