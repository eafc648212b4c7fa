// The saved integers: settings, progress, coins, skin unlocks. A value is on disk before
// SetInt returns, and reads come from memory, so GetInt is cheap enough for every frame.
//
// The file is <dataDir>/brimvale.db (see DataDir.h for which folder). A file that cannot be
// read as saved data is moved aside and play starts from defaults; a folder that cannot be
// written is reported once and the run keeps its values in memory. A save that can be read
// but not written (a write-protected file or folder) is read, never moved aside: play goes on
// from it, and what changes is kept in memory only. Before Open (or after
// Close) everything works in memory, which is what tests and tools get by default.
//
// Durability: write-ahead log with a full sync per commit. A commit then survives a killed
// process and a power cut alike. The cheaper NORMAL level would also survive a killed process
// (the log is in the kernel's cache once the write call returns) but can lose the last commits
// on a power cut or a phone's hard reset; the game writes a few values per level, never per
// frame, so the extra sync (a fraction of a millisecond on a desktop disk) buys that for
// almost nothing. bench_storage measures both.
//
// Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Database;

enum class PrefsStatus {
    Opened,    // the saved values were read from the file (or a new file was made)
    SetAside,  // the file was unreadable: it was moved aside and a fresh file started
    InMemory,  // nothing can be saved there: this run keeps its values in memory only
    ReadOnly,  // the saved values were read, but nothing can be saved: changes live in memory
};

const char* PrefsStatusName(PrefsStatus status);

class Prefs {
public:
    Prefs() = delete;

    static constexpr const char* kFileName = "brimvale.db";

    // Opens (or creates) <dataDir>/brimvale.db; creates the folder when it is missing. An empty
    // folder name means in memory. Values set before Open are dropped: the file is the truth.
    static PrefsStatus Open(const std::string& dataDir);
    static void Close();

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    // Several values that only make sense together (coins paid and what they bought): they
    // reach the file in one transaction, all of them or none (then logged, as SetInt does,
    // and the file keeps what it had). In memory all are set either way. False when the file
    // could not take them.
    static bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static bool HasKey(std::string_view key);
    // Every key and its value, sorted by key (byte order).
    static std::vector<std::pair<std::string, int>> All();
    static void DeleteAll();

    // True when values reach a file; false in memory.
    static bool IsPersistent();
    // True when Open was given a folder and nothing can be saved there this run (the player
    // should be told that progress will not be kept).
    static bool SavingUnavailable();
    // The database file, or empty in memory.
    static std::string FilePath();
    // Where the last Open moved an unreadable file, or empty.
    static std::string SetAsidePath();

    // The connection the other services keep their tables in (pending notifications, stored
    // analytics events). In memory when Prefs is. Valid until the next Open or Close; check
    // Database::Generation before reusing anything cached from it.
    static Database& SharedDatabase();
};

}  // namespace engine
