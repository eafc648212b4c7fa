// A prepared statement of the save database. Values are always bound, never pasted into the
// text, so keys and strings from anywhere (player names, level data) cannot change the query.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A value bound to a `?N` parameter in Database::Execute.
using DbValue = std::variant<std::nullptr_t, int64_t, double, std::string_view>;

enum class StepResult { Row, Done, Error };

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return stmt_ != nullptr; }
    explicit operator bool() const { return IsValid(); }

    // Parameters are numbered from 1, as in the SQL text (`?1`, `?2`, ...).
    bool BindInt(int index, int64_t value);
    bool BindDouble(int index, double value);
    bool BindText(int index, std::string_view value);  // copied; may hold any bytes
    bool BindNull(int index);
    bool Bind(int index, const DbValue& value);

    StepResult Step();
    // Makes the statement ready to run again; bindings are cleared.
    void Reset();

    // Columns are numbered from 0; valid after Step returned Row.
    int ColumnCount() const;
    int64_t ColumnInt64(int column) const;
    int ColumnInt(int column) const;  // clamped into the int range
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;

    // The connection's message for the last failure of this statement.
    std::string ErrorMessage() const;
    // The library's primary result code of the last failed call (for status classification).
    int LastErrorCode() const { return lastError_; }

private:
    friend class Database;
    explicit Statement(void* stmt) : stmt_(stmt) {}
    void* stmt_ = nullptr;  // sqlite3_stmt
    int lastError_ = 0;
};

}  // namespace engine
