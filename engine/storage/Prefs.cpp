#include "engine/storage/Prefs.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace fs = std::filesystem;

const char* PrefsStatusName(PrefsStatus status) {
    switch (status) {
        case PrefsStatus::Opened: return "opened";
        case PrefsStatus::SetAside: return "set aside";
        case PrefsStatus::InMemory: return "in memory";
        case PrefsStatus::ReadOnly: return "read only";
    }
    return "in memory";
}

namespace {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

struct State {
    Database db;
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> values;
    bool persistent = false;
    bool opened = false;            // Open was called (successfully or not)
    bool writeFailureReported = false;
    bool memoryNoticeGiven = false;
    bool savingUnavailable = false;
    std::string setAsidePath;
};

State& state() {
    static State s;
    return s;
}

void UseMemory(State& s) {
    s.db.Close();
    s.db.OpenInMemory();
    s.persistent = false;
}

// Renames `file` (and its write-ahead log) to the first free "<file>.corrupt-<n>". The shared
// memory index is only a cache of the log and is dropped.
std::string MoveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path target = file;
        target += ".corrupt-" + std::to_string(n);
        fs::path targetWal = target;
        targetWal += "-wal";
        if (fs::exists(target, ec) || fs::exists(targetWal, ec)) continue;
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        fs::path wal = file;
        wal += "-wal";
        fs::path shm = file;
        shm += "-shm";
        if (fs::exists(wal, ec)) fs::rename(wal, targetWal, ec);
        ec.clear();
        fs::remove(shm, ec);
        return target.string();
    }
    error = "too many set-aside files already";
    return {};
}

// Opens the file and reads every saved value. Leaves the database closed on failure.
DbStatus OpenAndLoad(State& s, const std::string& file, std::string& error) {
    DbStatus st = s.db.Open(file);
    if (st != DbStatus::Ok) {
        error = s.db.ErrorMessage();
        return st;
    }
    auto failed = [&](DbStatus fallback) {
        DbStatus status = s.db.LastStatus();
        if (status == DbStatus::Ok || status == DbStatus::Error) status = fallback;
        error = s.db.ErrorMessage();
        s.db.Close();
        return status;
    };
    // Read before writing anything: a file that turns out not to be ours is set aside as it was.
    if (s.db.QueryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'").value_or(0) > 0) {
        Statement q = s.db.Prepare("SELECT key, value FROM prefs");
        if (!q) return failed(DbStatus::Corrupt);  // a table of another shape: not our save
        for (;;) {
            StepResult r = q.Step();
            if (r == StepResult::Done) break;
            if (r == StepResult::Error) {
                // Rows we cannot read back are as good as lost: treat the file as unreadable.
                s.values.clear();
                error = q.ErrorMessage();
                q = Statement();
                s.db.Close();
                return DbStatus::Corrupt;
            }
            s.values[q.ColumnText(0)] = q.ColumnInt(1);
        }
    }
    // The launch counter doubles as a write probe: a folder we cannot write shows up now,
    // once, rather than at the first coin. It is start-up's own bookkeeping, so it goes to
    // the write-ahead log unsynced (no sync of the log's header or the folder either) and
    // reaches the disk with the next synced commit, start-up's batch once the first frame is
    // up. A crash before then loses this launch's count: the log's checksums turn away frames
    // that did not all reach the disk, and what was saved before stays as it was. Every later
    // commit is synced again.
    DbStatus probe = DbStatus::Ok;
    if (!s.db.Execute("PRAGMA synchronous=OFF")) return failed(DbStatus::CannotWrite);
    {
        Database::Transaction t(s.db);
        if (!t.Active()) {
            probe = DbStatus::CannotWrite;
        } else if (!s.db.Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                                 "value INTEGER NOT NULL) WITHOUT ROWID;"
                                 "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, "
                                 "value INTEGER NOT NULL) WITHOUT ROWID;"
                                 "INSERT INTO meta(key, value) VALUES('launches', 1) "
                                 "ON CONFLICT(key) DO UPDATE SET value = value + 1;")) {
            probe = DbStatus::Corrupt;  // tables of another shape: not our save
        } else if (!t.Commit()) {
            probe = DbStatus::CannotWrite;
        }
        if (probe != DbStatus::Ok) {
            error = s.db.ErrorMessage();
            DbStatus reported = s.db.LastStatus();
            if (reported == DbStatus::Corrupt || reported == DbStatus::CannotWrite) probe = reported;
        }
    }
    if (probe == DbStatus::Ok && !s.db.Execute("PRAGMA synchronous=FULL")) {
        error = s.db.ErrorMessage();
        probe = DbStatus::CannotWrite;
    }
    if (probe != DbStatus::Ok) {
        s.values.clear();
        s.db.Close();
        return probe;
    }
    return DbStatus::Ok;
}

// A file we may not even read, in a folder we may change: moving it aside loses nothing and
// lets a fresh save start. A file that is only write-protected is read instead.
bool Unreadable(const fs::path& file, const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    return access(file.c_str(), R_OK) != 0 && access(dir.c_str(), W_OK) == 0;
}

// Reads every saved value from a file that cannot be written. Nothing is written to it.
DbStatus LoadReadOnly(State& s, const std::string& file, std::string& error) {
    Database db;
    DbStatus st = db.OpenReadOnly(file);
    if (st != DbStatus::Ok) {
        error = db.ErrorMessage();
        return st;
    }
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> values;
    if (db.QueryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'").value_or(0) > 0) {
        Statement q = db.Prepare("SELECT key, value FROM prefs");
        if (!q) {
            error = db.ErrorMessage();
            return DbStatus::Corrupt;
        }
        for (;;) {
            StepResult r = q.Step();
            if (r == StepResult::Done) break;
            if (r == StepResult::Error) {
                error = q.ErrorMessage();
                return DbStatus::Corrupt;
            }
            values[q.ColumnText(0)] = q.ColumnInt(1);
        }
    }
    s.values = std::move(values);
    return DbStatus::Ok;
}

void ReportInMemory(const std::string& dir, const std::string& reason) {
    Debug::Log("cannot save in " + dir + " (" + reason +
               "); this run keeps saved values in memory only and loses them when the game closes. "
               "Choose a writable folder with --data-dir or BRIMVALE_DATA_DIR");
}

}  // namespace

PrefsStatus Prefs::Open(const std::string& dataDir) {
    State& s = state();
    Close();
    s.opened = true;
    if (dataDir.empty()) {
        Debug::Log("no data folder was given; saved values live in memory for this run");
        UseMemory(s);
        return PrefsStatus::InMemory;
    }

    fs::path dir(dataDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        ReportInMemory(dataDir, ec ? ec.message() : std::string("not a folder"));
        UseMemory(s);
        s.savingUnavailable = true;
        return PrefsStatus::InMemory;
    }

    fs::path file = dir / kFileName;
    std::string error;
    DbStatus st = OpenAndLoad(s, file.string(), error);
    if (st == DbStatus::CannotWrite && Unreadable(file, dir)) st = DbStatus::Corrupt;
    if (st == DbStatus::CannotWrite && fs::exists(file, ec)) {
        // Write-protected: what was saved is still the player's progress.
        std::string readError;
        const DbStatus read = LoadReadOnly(s, file.string(), readError);
        if (read == DbStatus::Ok) {
            UseMemory(s);
            s.savingUnavailable = true;
            Debug::Log("saved data: " + file.string() + " (" + std::to_string(s.values.size()) +
                       " values) can be read but not written (" + error +
                       "); progress made in this run will NOT be saved. Make the folder and the file writable, "
                       "or choose another folder with --data-dir or BRIMVALE_DATA_DIR");
            return PrefsStatus::ReadOnly;
        }
        // A damaged file stays damaged whatever its permissions: set it aside if we can.
        if (read == DbStatus::Corrupt && access(dir.c_str(), W_OK) == 0) {
            st = DbStatus::Corrupt;
            error = readError;
        }
    }

    PrefsStatus result = PrefsStatus::Opened;
    if (st == DbStatus::Corrupt) {
        std::string moveError;
        std::string aside = MoveAside(file, moveError);
        if (aside.empty()) {
            ReportInMemory(dataDir, "the saved data is unreadable (" + error + ") and could not be moved aside: " +
                                        moveError);
            UseMemory(s);
            s.savingUnavailable = true;
            return PrefsStatus::InMemory;
        }
        s.setAsidePath = aside;
        Debug::Log("saved data was unreadable and was set aside as " + aside + "; starting from defaults (" +
                   error + ")");
        s.values.clear();
        st = OpenAndLoad(s, file.string(), error);
        result = PrefsStatus::SetAside;
    }
    if (st != DbStatus::Ok) {
        if (error.find("locked") != std::string::npos) {
            error += "; another copy of the game may be running";
        }
        ReportInMemory(dataDir, error);
        s.values.clear();
        UseMemory(s);
        s.savingUnavailable = true;
        return PrefsStatus::InMemory;
    }
    s.persistent = true;
    Debug::Log("saved data: " + file.string() + " (" + std::to_string(s.values.size()) + " values)");
    return result;
}

void Prefs::Close() {
    State& s = state();
    s.db.Close();
    s.values.clear();
    s.persistent = false;
    s.opened = false;
    s.writeFailureReported = false;
    s.memoryNoticeGiven = false;
    s.savingUnavailable = false;
    s.setAsidePath.clear();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const State& s = state();
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}

namespace {

void Remember(State& s, std::string_view key, int value) {
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

// Writes one value to the open file; on failure says why in `reason`.
bool WriteOne(State& s, std::string_view key, int value, std::string& reason) {
    Statement* up = s.db.Prepared(kUpsert);
    const bool ok = up && up->BindText(1, key) && up->BindInt(2, value) && up->Step() == StepResult::Done;
    if (!ok) reason = up ? up->ErrorMessage() : s.db.ErrorMessage();
    if (up) up->Reset();
    return ok;
}

// False when nothing is to be written to a file (the values live in memory).
bool Persistent(State& s) {
    if (s.persistent) return true;
    if (!s.opened && !s.memoryNoticeGiven) {
        s.memoryNoticeGiven = true;
        Debug::Log("saved values live in memory: the data folder was not opened (Prefs::Open)");
    }
    return false;
}

void ReportWrite(State& s, bool ok, const std::string& what, const std::string& reason) {
    if (ok) {
        s.writeFailureReported = false;
        return;
    }
    if (!s.writeFailureReported) {
        s.writeFailureReported = true;
        Debug::Log("could not save " + what + " (" + reason +
                   "); values are kept for this run only until saving works again. Check the free disk space "
                   "and the data folder's permissions");
    }
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    State& s = state();
    Remember(s, key, value);
    if (!Persistent(s)) return;
    std::string reason;
    const bool ok = WriteOne(s, key, value, reason);
    ReportWrite(s, ok, "\"" + std::string(key) + "\"", reason);
}

bool Prefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    State& s = state();
    for (const auto& [key, value] : values) Remember(s, key, value);
    if (!Persistent(s)) return true;
    std::string reason;
    std::string names;
    for (const auto& kv : values) names += (names.empty() ? "\"" : ", \"") + std::string(kv.first) + "\"";
    Database::Transaction together(s.db);
    bool ok = together.Active();
    if (!ok) reason = s.db.ErrorMessage();
    for (const auto& [key, value] : values) {
        if (!ok) break;
        ok = WriteOne(s, key, value, reason);
    }
    // A failed write leaves the transaction uncommitted: its destructor rolls back the ones
    // before it, so the file keeps the values as they were before the call.
    if (ok) {
        ok = together.Commit();
        if (!ok) reason = s.db.ErrorMessage();
    }
    ReportWrite(s, ok, names + " together", reason);
    return ok;
}

bool Prefs::HasKey(std::string_view key) {
    const State& s = state();
    return s.values.find(key) != s.values.end();
}

std::vector<std::pair<std::string, int>> Prefs::All() {
    const State& s = state();
    std::vector<std::pair<std::string, int>> out(s.values.begin(), s.values.end());
    std::sort(out.begin(), out.end());
    return out;
}

void Prefs::DeleteAll() {
    State& s = state();
    s.values.clear();
    if (s.persistent && !s.db.Execute("DELETE FROM prefs")) {
        Debug::Log("could not delete the saved values (" + s.db.ErrorMessage() + ")");
    }
}

bool Prefs::IsPersistent() { return state().persistent; }

bool Prefs::SavingUnavailable() { return state().savingUnavailable; }

std::string Prefs::FilePath() {
    const State& s = state();
    return s.persistent ? s.db.Path() : std::string();
}

std::string Prefs::SetAsidePath() { return state().setAsidePath; }

Database& Prefs::SharedDatabase() {
    State& s = state();
    if (!s.db.IsOpen()) s.db.OpenInMemory();
    return s.db;
}

}  // namespace engine
