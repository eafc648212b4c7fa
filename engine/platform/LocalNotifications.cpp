/*
 * Keeps pending reminders in a sorted list in memory and in a database table, and makes each
 * change to both. Send, CancelAll, Pending and Poll first go through Table, which reloads the list
 * when the database connection has changed. A reminder that cannot be stored still goes into the
 * list, marked by a negative id, and falls due like the others. The binding hears of a send or a
 * cancel after the list has been updated.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"

#include <algorithm>
#include <ctime>
#include <cstdio>

namespace engine {

namespace {

// AUTOINCREMENT keeps SQLite from giving a deleted row's id to a new one.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS notifications ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " due INTEGER NOT NULL,"
    " title TEXT NOT NULL,"
    " body TEXT NOT NULL,"
    " icon INTEGER NOT NULL,"
    " r REAL NOT NULL, g REAL NOT NULL, b REAL NOT NULL, a REAL NOT NULL)";

// The pending list mirrors the table of one connection; Poll then needs no query per frame.
struct State {
    std::vector<LocalNotification> pending;  // soonest first
    // Compared with the database's own generation to notice that the list belongs to an earlier
    // connection.
    uint64_t generation = 0;                 // of the connection the mirror was read from
    bool loaded = false;
    // Counts down from 0, so the first is -1. Negative ids cannot clash with stored rows, and
    // Reset leaves the counter alone.
    int memoryIds = 0;  // ids for notifications that could not be stored (negative)
    bool failureReported = false;
    LocalNotifications::Binding binding;
};

State& state() {
    static State s;
    return s;
}

// Poll relies on this order to look at the front only. Equal due times are ordered by id, so
// stored rows 4 and 7 come out as 4, then 7, and a negative id goes before both.
void SortPending(std::vector<LocalNotification>& v) {
    std::stable_sort(v.begin(), v.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.dueSeconds != b.dueSeconds ? a.dueSeconds < b.dueSeconds : a.id < b.id;
    });
}

void ReportFailure(State& s, const std::string& what) {
    // One line per run of failures, so a broken database does not fill the log. A successful
    // insert in Send, or Reset, allows the next report.
    if (s.failureReported) return;
    s.failureReported = true;
    Debug::Log("notifications: could not " + what + " (" + Prefs::SharedDatabase().ErrorMessage() +
               "); pending notifications are kept for this run only");
}

// The database, with the mirror loaded from it. Null when the table cannot be had.
Database* Table(State& s) {
    Database& db = Prefs::SharedDatabase();
    if (s.loaded && s.generation == db.Generation()) return &db;
    // A reload also drops entries that were only in memory, as they have no row to come back from.
    s.pending.clear();
    // Set before the schema check, so that after a failure later calls keep the entries held in
    // memory instead of clearing them each time.
    s.loaded = true;
    s.generation = db.Generation();
    if (!db.EnsureSchema("notifications", kSchema)) {
        ReportFailure(s, "open their table");
        return nullptr;
    }
    Statement q = db.Prepare("SELECT id, due, title, body, icon, r, g, b, a FROM notifications");
    while (q.Step() == StepResult::Row) {
        LocalNotification n;
        n.id = q.ColumnInt(0);
        n.dueSeconds = q.ColumnInt64(1);
        n.title = q.ColumnText(2);
        n.text = q.ColumnText(3);
        n.iconIndex = q.ColumnInt(4);
        n.iconColour = Color(float(q.ColumnDouble(5)), float(q.ColumnDouble(6)), float(q.ColumnDouble(7)),
                             float(q.ColumnDouble(8)));
        s.pending.push_back(std::move(n));
    }
    SortPending(s.pending);
    return &db;
}

std::string LocalText(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    char buf[32] = "?";
    if (localtime_r(&t, &tm)) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Shows the two largest units and truncates the rest: 43140 gives "in 11h 59m", -75 gives "1m 15s
// ago" and 0 gives "in 0s".
std::string SpanText(int64_t seconds) {
    bool past = seconds < 0;
    int64_t s = past ? -seconds : seconds;
    char buf[48];
    if (s >= 3600) {
        std::snprintf(buf, sizeof buf, "%lldh %02lldm", (long long)(s / 3600), (long long)(s % 3600 / 60));
    } else if (s >= 60) {
        std::snprintf(buf, sizeof buf, "%lldm %02llds", (long long)(s / 60), (long long)(s % 60));
    } else {
        std::snprintf(buf, sizeof buf, "%llds", (long long)s);
    }
    return past ? std::string(buf) + " ago" : "in " + std::string(buf);
}

}  // namespace

void LocalNotifications::CancelAll() {
    State& s = state();
    // Loading first makes the count below include reminders stored by earlier runs.
    Database* db = Table(s);
    if (db && !db->Execute("DELETE FROM notifications")) ReportFailure(s, "cancel them");
    size_t n = s.pending.size();
    s.pending.clear();
    // Called even when the list was empty, since the binding's own scheduler may still hold
    // something.
    if (s.binding.cancelAll) s.binding.cancelAll();
    if (n) Debug::Log("notifications: cancelled " + std::to_string(n) + " pending");
}

int LocalNotifications::Send(int64_t delaySeconds, std::string_view title, std::string_view text, int iconIndex,
                             Color iconColour) {
    State& s = state();
    LocalNotification n;
    // A zero or negative delay is accepted and makes the reminder due at the next Poll.
    n.dueSeconds = WallClock::NowSeconds() + delaySeconds;
    n.title = std::string(title);
    n.text = std::string(text);
    n.iconIndex = iconIndex;
    n.iconColour = iconColour;

    Database* db = Table(s);
    if (db && db->Execute("INSERT INTO notifications(due, title, body, icon, r, g, b, a) "
                          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                          {n.dueSeconds, title, text, int64_t{iconIndex}, double(iconColour.r),
                           double(iconColour.g), double(iconColour.b), double(iconColour.a)})) {
        n.id = int(db->LastInsertId());
        s.failureReported = false;
    } else {
        ReportFailure(s, "store one");
        n.id = --s.memoryIds;
    }
    // Due time minus delay is the moment of sending, so the logged span is exactly the delay: 3600
    // prints "in 1h 00m".
    Debug::Log("notifications: scheduled " + Describe(n, n.dueSeconds - delaySeconds));
    s.pending.push_back(n);
    SortPending(s.pending);
    if (s.binding.schedule) s.binding.schedule(n);
    // The negative id stays internal; the caller sees 0 for a reminder that was not stored.
    return n.id > 0 ? n.id : 0;
}

std::vector<LocalNotification> LocalNotifications::Pending() {
    State& s = state();
    // Called only to refresh the list. Its result is ignored because the list can hold entries
    // even without a table.
    Table(s);
    return s.pending;
}

std::vector<LocalNotification> LocalNotifications::Poll(int64_t nowSeconds) {
    State& s = state();
    Database* db = Table(s);
    std::vector<LocalNotification> due;
    // The list is sorted, so if its front is not due, nothing is. This keeps the usual frame free
    // of searching and of writes.
    if (s.pending.empty() || s.pending.front().dueSeconds > nowSeconds) return due;
    // Finds the end of the due part: with due times 10, 20 and 30 and a time of 20, the first two
    // are taken and 30 stays.
    auto firstLater = std::find_if(s.pending.begin(), s.pending.end(),
                                   [&](const LocalNotification& n) { return n.dueSeconds > nowSeconds; });
    due.assign(s.pending.begin(), firstLater);
    // Removed from the list before the table is touched, so a failed delete does not make the same
    // reminder come up again at the next Poll.
    s.pending.erase(s.pending.begin(), firstLater);
    if (db) {
        // One transaction groups the deletes, so reminders that fall due together cost one commit.
        Database::Transaction t(*db);
        for (const LocalNotification& n : due) {
            // Negative ids have no row to delete.
            if (n.id > 0) db->Execute("DELETE FROM notifications WHERE id = ?1", {int64_t{n.id}});
        }
        if (!t.Commit()) ReportFailure(s, "remove the ones shown");
    }
    for (const LocalNotification& n : due) Debug::Log("notifications: due " + Describe(n, nowSeconds));
    return due;
}

std::vector<LocalNotification> LocalNotifications::Poll() { return Poll(WallClock::NowSeconds()); }

std::vector<std::string> LocalNotifications::ListPending() {
    // Read once so that all the lines measure their spans from the same moment.
    int64_t now = WallClock::NowSeconds();
    std::vector<std::string> lines;
    for (const LocalNotification& n : Pending()) lines.push_back(Describe(n, now));
    return lines;
}

std::string LocalNotifications::Describe(const LocalNotification& n, int64_t nowSeconds) {
    char colour[64];
    std::snprintf(colour, sizeof colour, "%g %g %g %g", n.iconColour.r, n.iconColour.g, n.iconColour.b,
                  n.iconColour.a);
    return "#" + std::to_string(n.id) + " due " + LocalText(n.dueSeconds) + " local (" +
           SpanText(n.dueSeconds - nowSeconds) + ") \"" + n.title + "\": \"" + n.text + "\" icon " +
           std::to_string(n.iconIndex) + " colour " + colour;
}

void LocalNotifications::SetBinding(Binding binding) { state().binding = std::move(binding); }

// Clearing `loaded` forces the next call to read the table again. Entries with negative ids are
// lost here, as only the list held them.
void LocalNotifications::Reset() {
    State& s = state();
    s.pending.clear();
    s.loaded = false;
    s.failureReported = false;
    s.binding = Binding{};
}

}  // namespace engine
