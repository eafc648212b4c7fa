/*
 * Records progression events in a database table and in a bounded in-memory queue, then hands each
 * one to an optional sender. Initialize must come first, because SendProgression logs and drops
 * events until it has run. A failed store does not stop an event: it still gets a sequence number,
 * joins the queue and reaches the sender, but with a stored id of 0. StoredEvents reads the table
 * back and uses the queue to recover the sequence numbers of this run's rows. All calls share one
 * State object.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"

#include <ctime>
#include <deque>
#include <unordered_map>

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enum. These names are written to the table, so
    // StatusFromName must be kept in step with them.
    return "start";
}

namespace {

constexpr size_t kKeptInMemory = 1024;
constexpr int64_t kKeptStored = 10000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time INTEGER NOT NULL,"
    " status TEXT NOT NULL,"
    " progression01 TEXT NOT NULL,"
    " progression02 TEXT NOT NULL)";

struct State {
    bool initialized = false;
    uint64_t sequence = 0;
    std::deque<ProgressionEvent> thisRun;
    Analytics::Sender sender;
    bool storeFailureReported = false;
};

// Built on first use, so it is ready even for a caller running during static initialisation.
State& state() {
    static State s;
    return s;
}

// Gives the shared database once the events table is in place, or null when the schema cannot be
// ensured. The caller does not own the pointer.
Database* Table() {
    Database& db = Prefs::SharedDatabase();
    if (!db.EnsureSchema("analytics_events", kSchema)) return nullptr;
    return &db;
}

// Unrecognised text reads back as Start.
ProgressionStatus StatusFromName(const std::string& name) {
    if (name == "complete") return ProgressionStatus::Complete;
    if (name == "fail") return ProgressionStatus::Fail;
    return ProgressionStatus::Start;
}

std::string UtcText(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    char buf[32] = "?";
    // If the time cannot be converted, the "?" already in the buffer is returned.
    if (gmtime_r(&t, &tm)) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

}  // namespace

void Analytics::Initialize() {
    State& s = state();
    if (s.initialized) return;
    // Set before the table is tried, so analytics still runs from memory when storage fails.
    // SendProgression asks for the table again with each event.
    s.initialized = true;
    if (!Table()) {
        Debug::Log("analytics: events cannot be stored (" + Prefs::SharedDatabase().ErrorMessage() +
                   "); they are kept for this run only");
    }
    Debug::Log("analytics initialised");
}

bool Analytics::IsInitialized() { return state().initialized; }

void Analytics::SendProgression(ProgressionStatus status, std::string_view progression01,
                                std::string_view progression02) {
    State& s = state();
    ProgressionEvent e;
    e.status = status;
    e.progression01 = std::string(progression01);
    e.progression02 = std::string(progression02);
    e.timeSeconds = WallClock::NowSeconds();
    if (!s.initialized) {
        Debug::Log("analytics event dropped: " + Describe(e) + " (Analytics::Initialize was not called)");
        return;
    }
    // Numbered only after the check above, so dropped events leave no gaps in the sequence.
    e.sequence = ++s.sequence;

    Database* db = Table();
    if (db && db->Execute("INSERT INTO analytics_events(time, status, progression01, progression02) "
                          "VALUES(?1, ?2, ?3, ?4)",
                          {e.timeSeconds, std::string_view(ProgressionStatusName(status)), progression01,
                           progression02})) {
        e.storedId = db->LastInsertId();
        // A successful store re-arms the failure message, so each unbroken run of failures is
        // logged once.
        s.storeFailureReported = false;
        // Nothing uploads on the desktop, so the table would only grow: keep the newest.
        if (e.storedId % 256 == 0) {
            // Trimming on every 256th id spares the other inserts a delete. At id 10240 rows up to
            // 240 go, leaving 10000; the table can then grow to 10255 rows before the next trim.
            // For ids below 10000 the bound is negative and nothing matches.
            db->Execute("DELETE FROM analytics_events WHERE id <= ?1", {e.storedId - kKeptStored});
        }
    } else if (!s.storeFailureReported) {
        s.storeFailureReported = true;
        Debug::Log("analytics: could not store an event (" + Prefs::SharedDatabase().ErrorMessage() +
                   "); it is kept for this run only");
    }

    Debug::Log("analytics " + Describe(e));
    s.thisRun.push_back(e);
    if (s.thisRun.size() > kKeptInMemory) s.thisRun.pop_front();
    // Called last, so a sender that asks for Since or LastSequence already sees this event.
    if (s.sender) s.sender(e);
}

std::vector<ProgressionEvent> Analytics::Since(uint64_t sequence) {
    std::vector<ProgressionEvent> out;
    for (const ProgressionEvent& e : state().thisRun) {
        if (e.sequence > sequence) out.push_back(e);
    }
    return out;
}

uint64_t Analytics::LastSequence() { return state().sequence; }

std::vector<ProgressionEvent> Analytics::StoredEvents() {
    std::vector<ProgressionEvent> out;
    Database* db = Table();
    if (!db) return out;
    std::unordered_map<int64_t, uint64_t> sequenceOf;
    // Events that were not stored all share key 0, which matches no row because AUTOINCREMENT ids
    // start at 1.
    for (const ProgressionEvent& mine : state().thisRun) sequenceOf[mine.storedId] = mine.sequence;
    Statement q = db->Prepare(
        "SELECT id, time, status, progression01, progression02 FROM analytics_events ORDER BY id");
    while (q.Step() == StepResult::Row) {
        ProgressionEvent e;
        e.storedId = q.ColumnInt64(0);
        e.timeSeconds = q.ColumnInt64(1);
        e.status = StatusFromName(q.ColumnText(2));
        e.progression01 = q.ColumnText(3);
        e.progression02 = q.ColumnText(4);
        // Rows from earlier runs, or whose event has left the queue, keep sequence 0.
        if (auto it = sequenceOf.find(e.storedId); it != sequenceOf.end()) e.sequence = it->second;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> Analytics::ListStored() {
    std::vector<std::string> lines;
    for (const ProgressionEvent& e : StoredEvents()) lines.push_back(Describe(e));
    return lines;
}

std::string Analytics::Describe(const ProgressionEvent& e) {
    // An event without a row is printed without the "#id" prefix.
    std::string head = e.storedId ? "#" + std::to_string(e.storedId) + " " : std::string();
    return head + UtcText(e.timeSeconds) + " " + ProgressionStatusName(e.status) + " " + e.progression01 + " " +
           e.progression02;
}

void Analytics::SetSender(Sender sender) { state().sender = std::move(sender); }

// The sequence counter is left running, so a number taken from LastSequence before a reset still
// works with Since afterwards.
void Analytics::Reset() {
    State& s = state();
    s.initialized = false;
    s.thisRun.clear();
    s.sender = nullptr;
    s.storeFailureReported = false;
}

}  // namespace engine
