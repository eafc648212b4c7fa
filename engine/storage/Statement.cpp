/*
 * Wraps one prepared SQLite statement: bind parameters, step, read the columns, then reset to run
 * it again. A bind or step that fails leaves its result code in lastError_, and later successes do
 * not clear it. Without a handle, binds return false, Step gives Error and the column readers give
 * zero, empty or null.
 */
#include "engine/storage/Statement.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

namespace engine {

namespace {
sqlite3_stmt* S(void* p) { return static_cast<sqlite3_stmt*>(p); }
}  // namespace

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(S(stmt_));
}

// Taking the handle leaves null in the source, so its destructor does not finalize the same
// statement a second time.
Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), lastError_(other.lastError_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // On self-assignment the finalize below would destroy the very handle being kept.
    if (this != &other) {
        if (stmt_) sqlite3_finalize(S(stmt_));
        stmt_ = std::exchange(other.stmt_, nullptr);
        lastError_ = other.lastError_;
    }
    return *this;
}

bool Statement::BindInt(int index, int64_t value) {
    if (!stmt_) return false;
    int rc = sqlite3_bind_int64(S(stmt_), index, value);
    if (rc != SQLITE_OK) lastError_ = rc;
    return rc == SQLITE_OK;
}

bool Statement::BindDouble(int index, double value) {
    if (!stmt_) return false;
    int rc = sqlite3_bind_double(S(stmt_), index, value);
    if (rc != SQLITE_OK) lastError_ = rc;
    return rc == SQLITE_OK;
}

bool Statement::BindText(int index, std::string_view value) {
    if (!stmt_) return false;
    // An empty view may carry a null data pointer, which would bind NULL instead of "".
    const char* data = value.data() ? value.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may die before
    // Step.
    int rc = sqlite3_bind_text64(S(stmt_), index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) lastError_ = rc;
    return rc == SQLITE_OK;
}

bool Statement::BindNull(int index) {
    if (!stmt_) return false;
    int rc = sqlite3_bind_null(S(stmt_), index);
    if (rc != SQLITE_OK) lastError_ = rc;
    return rc == SQLITE_OK;
}

bool Statement::Bind(int index, const DbValue& value) {
    struct Visitor {
        Statement& s;
        int i;
        bool operator()(std::nullptr_t) { return s.BindNull(i); }
        bool operator()(int64_t v) { return s.BindInt(i, v); }
        bool operator()(double v) { return s.BindDouble(i, v); }
        bool operator()(std::string_view v) { return s.BindText(i, v); }
    };
    return std::visit(Visitor{*this, index}, value);
}

StepResult Statement::Step() {
    if (!stmt_) return StepResult::Error;
    int rc = sqlite3_step(S(stmt_));
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (rc == SQLITE_DONE) return StepResult::Done;
    lastError_ = rc;
    return StepResult::Error;
}

// sqlite3_reset keeps the old bindings, hence the separate clear; parameters not bound again then
// read as NULL. A stepped statement must be reset before it accepts new bindings.
void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(S(stmt_));
    sqlite3_clear_bindings(S(stmt_));
}

int Statement::ColumnCount() const { return stmt_ ? sqlite3_column_count(S(stmt_)) : 0; }

int64_t Statement::ColumnInt64(int column) const {
    return stmt_ ? sqlite3_column_int64(S(stmt_), column) : 0;
}

int Statement::ColumnInt(int column) const {
    // Clamping avoids a wrapped value: 3000000000 reads as 2147483647.
    int64_t v = ColumnInt64(column);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double Statement::ColumnDouble(int column) const {
    return stmt_ ? sqlite3_column_double(S(stmt_), column) : 0.0;
}

std::string Statement::ColumnText(int column) const {
    if (!stmt_) return {};
    // The text call comes first because it may convert the value, and the byte count must describe
    // the converted text.
    const unsigned char* text = sqlite3_column_text(S(stmt_), column);
    int bytes = sqlite3_column_bytes(S(stmt_), column);
    if (!text || bytes <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

// Tells a NULL from an empty string, which ColumnText returns alike. Ask before reading the text,
// since a conversion can make the type undefined.
bool Statement::ColumnIsNull(int column) const {
    return !stmt_ || sqlite3_column_type(S(stmt_), column) == SQLITE_NULL;
}

std::string Statement::ErrorMessage() const {
    if (!stmt_) return "the statement did not compile";
    return sqlite3_errmsg(sqlite3_db_handle(S(stmt_)));
}

}  // namespace engine
