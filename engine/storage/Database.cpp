#include "engine/storage/Database.h"

#include <sqlite3.h>

#include <unordered_map>
#include <unordered_set>

namespace engine {

const char* DbStatusName(DbStatus status) {
    switch (status) {
        case DbStatus::Ok: return "ok";
        case DbStatus::Corrupt: return "corrupt";
        case DbStatus::CannotWrite: return "cannot write";
        case DbStatus::Error: return "error";
    }
    return "error";
}

namespace {
DbStatus Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return DbStatus::Ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return DbStatus::Corrupt;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_AUTH: return DbStatus::CannotWrite;
        default: return DbStatus::Error;
    }
}
}  // namespace

struct Database::Impl {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> prepared;
    std::unordered_set<std::string> schemas;
    std::string lastError;
};

Database::Database() : impl_(std::make_unique<Impl>()) {}

Database::~Database() { Close(); }

bool Database::IsOpen() const { return impl_->db != nullptr; }

void Database::Fail(int code) {
    lastStatus_ = Classify(code);
    if (lastStatus_ == DbStatus::Ok) lastStatus_ = DbStatus::Error;
    impl_->lastError = impl_->db ? sqlite3_errmsg(impl_->db) : sqlite3_errstr(code);
}

DbStatus Database::Open(const std::string& path) { return OpenConnection(path, false); }

DbStatus Database::OpenInMemory() { return OpenConnection(":memory:", true); }

DbStatus Database::OpenHandle(const std::string& name, int flags, const std::string& path, bool inMemory) {
    Close();
    lastStatus_ = DbStatus::Ok;
    impl_->lastError.clear();

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        lastStatus_ = Classify(rc);
        if (lastStatus_ == DbStatus::Ok) lastStatus_ = DbStatus::Error;
        impl_->lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return lastStatus_;
    }
    impl_->db = db;
    path_ = path;
    inMemory_ = inMemory;
    ++generation_;
    sqlite3_extended_result_codes(db, 1);
    // A damaged or hostile file must not be able to rewrite the schema behind our back.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return DbStatus::Ok;
}

DbStatus Database::OpenConnection(const std::string& path, bool inMemory) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? SQLITE_OPEN_MEMORY : 0);
    if (OpenHandle(inMemory ? ":memory:" : path, flags, path, inMemory) != DbStatus::Ok) return lastStatus_;
    sqlite3* db = impl_->db;
    if (inMemory) return DbStatus::Ok;

    auto fail = [&](DbStatus status, std::string message) {
        Close();
        lastStatus_ = status;
        impl_->lastError = std::move(message);
        return status;
    };

    // A write-protected file opens read-only without complaint; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(DbStatus::CannotWrite, "the file is read-only");
    }
    sqlite3_busy_timeout(db, 2000);

    // A new file is switched to the write-ahead log through a rollback journal, four syncs
    // for a file with nothing in it yet. Unsynced, a power cut can at worst leave that empty
    // file damaged, and a damaged save is set aside and started afresh: nothing is lost.
    const bool fresh = QueryInt("PRAGMA page_count").value_or(1) == 0;
    if (fresh) Execute("PRAGMA synchronous=OFF");
    std::optional<std::string> mode = QueryText("PRAGMA journal_mode=WAL");
    if (!mode) return fail(lastStatus_, impl_->lastError);
    if (*mode != "wal") {
        return fail(DbStatus::CannotWrite, "the write-ahead log could not be set up (journal mode " + *mode + ")");
    }
    if (!Execute("PRAGMA synchronous=FULL")) return fail(lastStatus_, impl_->lastError);

    // quick_check reads every page once; the save file is a few pages, so this costs little
    // and turns a damaged file into a clean "set aside" instead of odd values later.
    std::optional<std::string> check = QueryText("PRAGMA quick_check");
    if (!check) return fail(lastStatus_, impl_->lastError);
    if (*check != "ok") return fail(DbStatus::Corrupt, "damaged contents: " + *check);
    return DbStatus::Ok;
}

namespace {
// A file name as a URI path: the characters a URI gives meaning to are escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}
}  // namespace

DbStatus Database::OpenReadOnly(const std::string& path) {
    // Read-only first, which still sees a write-ahead log left behind. A folder that cannot
    // even hold the log's index needs the file taken as unchanging; a cleanly closed save has
    // no log left, so nothing is missed.
    DbStatus st = OpenReadOnlyUri(path, "mode=ro");
    if (st == DbStatus::CannotWrite) st = OpenReadOnlyUri(path, "mode=ro&immutable=1");
    return st;
}

DbStatus Database::OpenReadOnlyUri(const std::string& path, const char* options) {
    const std::string uri = "file:" + UriPath(path) + "?" + options;
    if (OpenHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path, false) != DbStatus::Ok) return lastStatus_;
    sqlite3_busy_timeout(impl_->db, 2000);
    std::optional<std::string> check = QueryText("PRAGMA quick_check");
    if (!check || *check != "ok") {
        const DbStatus status = !check ? lastStatus_ : DbStatus::Corrupt;
        std::string message = !check ? impl_->lastError : "damaged contents: " + *check;
        Close();
        lastStatus_ = status;
        impl_->lastError = std::move(message);
        return status;
    }
    return DbStatus::Ok;
}

void Database::Close() {
    if (!impl_->db) return;
    impl_->prepared.clear();  // finalises the statements before the connection goes
    impl_->schemas.clear();
    sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
    ++generation_;
}

bool Database::Execute(std::string_view sql) {
    if (!impl_->db) {
        lastStatus_ = DbStatus::Error;
        impl_->lastError = "the database is not open";
        return false;
    }
    std::string text(sql);
    int rc = sqlite3_exec(impl_->db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return false;
    }
    return true;
}

bool Database::Execute(std::string_view sql, std::initializer_list<DbValue> params) {
    Statement s = Prepare(sql);
    if (!s) return false;
    int i = 1;
    for (const DbValue& v : params) {
        if (!s.Bind(i++, v)) {
            Fail(s.LastErrorCode());
            return false;
        }
    }
    for (;;) {
        StepResult r = s.Step();
        if (r == StepResult::Done) return true;
        if (r == StepResult::Error) {
            Fail(s.LastErrorCode());
            return false;
        }
    }
}

Statement Database::Prepare(std::string_view sql) {
    if (!impl_->db) {
        lastStatus_ = DbStatus::Error;
        impl_->lastError = "the database is not open";
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(impl_->db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        if (stmt) sqlite3_finalize(stmt);
        Fail(rc == SQLITE_OK ? SQLITE_MISUSE : rc);
        if (rc == SQLITE_OK) impl_->lastError = "the statement text is empty";
        return {};
    }
    return Statement(stmt);
}

Statement* Database::Prepared(std::string_view sql) {
    if (!impl_->db) {
        lastStatus_ = DbStatus::Error;
        impl_->lastError = "the database is not open";
        return nullptr;
    }
    auto it = impl_->prepared.find(std::string(sql));
    if (it != impl_->prepared.end()) {
        it->second->Reset();
        return it->second.get();
    }
    Statement s = Prepare(sql);
    if (!s) return nullptr;
    auto [pos, inserted] = impl_->prepared.emplace(std::string(sql), std::make_unique<Statement>(std::move(s)));
    (void)inserted;
    return pos->second.get();
}

std::optional<int64_t> Database::QueryInt(std::string_view sql, std::initializer_list<DbValue> params) {
    Statement s = Prepare(sql);
    if (!s) return std::nullopt;
    int i = 1;
    for (const DbValue& v : params) s.Bind(i++, v);
    StepResult r = s.Step();
    if (r == StepResult::Error) Fail(s.LastErrorCode());
    if (r != StepResult::Row || s.ColumnIsNull(0)) return std::nullopt;
    return s.ColumnInt64(0);
}

std::optional<std::string> Database::QueryText(std::string_view sql, std::initializer_list<DbValue> params) {
    Statement s = Prepare(sql);
    if (!s) return std::nullopt;
    int i = 1;
    for (const DbValue& v : params) s.Bind(i++, v);
    StepResult r = s.Step();
    if (r == StepResult::Error) Fail(s.LastErrorCode());
    if (r != StepResult::Row) return std::nullopt;
    return s.ColumnText(0);
}

bool Database::EnsureSchema(std::string_view name, std::string_view sql) {
    if (!impl_->db) {
        lastStatus_ = DbStatus::Error;
        impl_->lastError = "the database is not open";
        return false;
    }
    std::string key(name);
    if (impl_->schemas.count(key)) return true;
    if (!Execute(sql)) return false;
    impl_->schemas.insert(std::move(key));
    return true;
}

bool Database::InTransaction() const { return impl_->db && sqlite3_get_autocommit(impl_->db) == 0; }

Database::Transaction::Transaction(Database& db) : db_(db) {
    // Inside another transaction (a write batch) this one is a savepoint of it: it still
    // lands or rolls back as a whole, and reaches the disk when the outer one commits.
    nested_ = db_.InTransaction();
    // IMMEDIATE takes the write lock now, so a busy file fails here rather than half-way.
    active_ = db_.Execute(nested_ ? "SAVEPOINT bv_transaction" : "BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (!active_) return;
    if (nested_) {
        db_.Execute("ROLLBACK TO bv_transaction; RELEASE bv_transaction");
    } else {
        db_.Execute("ROLLBACK");
    }
}

bool Database::Transaction::Commit() {
    if (!active_) return false;
    if (!db_.Execute(nested_ ? "RELEASE bv_transaction" : "COMMIT")) {
        // A failed COMMIT leaves the transaction open; give the changes up cleanly.
        db_.Execute(nested_ ? "ROLLBACK TO bv_transaction; RELEASE bv_transaction" : "ROLLBACK");
        active_ = false;
        return false;
    }
    active_ = false;
    return true;
}

int64_t Database::LastInsertId() const { return impl_->db ? sqlite3_last_insert_rowid(impl_->db) : 0; }

int Database::Changes() const { return impl_->db ? sqlite3_changes(impl_->db) : 0; }

std::string Database::ErrorMessage() const { return impl_->lastError; }

}  // namespace engine
