// The save database: one file shared by the saved integers, the pending notifications and the
// stored analytics events. Opened in write-ahead-log mode with a full sync per commit, so a
// statement that returned has reached the disk (see Prefs.h for why the full sync).
//
// Main thread only. Failures are returned (and described by ErrorMessage), never logged
// here: each caller knows what the failure means to the player and says so once.
#pragma once

#include "engine/storage/Statement.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DbStatus {
    Ok,
    Corrupt,      // the file is not a database, or its contents are damaged
    CannotWrite,  // the file or its folder cannot be opened for writing (permissions, disk)
    Error,        // anything else: a bad statement, a locked file, ...
};

const char* DbStatusName(DbStatus status);

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file and checks that it is a healthy database. On failure the
    // database is left closed and the status says what kind of failure it was.
    DbStatus Open(const std::string& path);
    // Opens an existing file for reading only (a save in a write-protected file or folder).
    // Nothing is ever written, not even the log's index where it cannot be made.
    DbStatus OpenReadOnly(const std::string& path);
    // A private database that lives as long as the connection (nothing reaches the disk).
    DbStatus OpenInMemory();
    void Close();

    bool IsOpen() const;
    bool IsInMemory() const { return IsOpen() && inMemory_; }
    const std::string& Path() const { return path_; }
    // Changes at every Open and Close: a cached schema or statement belongs to one generation.
    uint64_t Generation() const { return generation_; }

    // Runs one or more statements without parameters.
    bool Execute(std::string_view sql);
    // Runs one statement with `?1`, `?2`, ... bound to `params` in order.
    bool Execute(std::string_view sql, std::initializer_list<DbValue> params);
    // A fresh statement; invalid (test with IsValid) when the text does not compile.
    Statement Prepare(std::string_view sql);
    // A statement compiled once per connection and kept; it comes back reset, with no
    // bindings. Null when the text does not compile. Valid until Close.
    Statement* Prepared(std::string_view sql);

    // The first column of the first row, or nothing when there is no row or the query fails.
    std::optional<int64_t> QueryInt(std::string_view sql, std::initializer_list<DbValue> params = {});
    std::optional<std::string> QueryText(std::string_view sql, std::initializer_list<DbValue> params = {});

    // Runs `sql` (CREATE TABLE IF NOT EXISTS ...) once per connection under `name`, so a
    // service can make sure of its tables on every call for the price of a lookup.
    bool EnsureSchema(std::string_view name, std::string_view sql);

    // True while a transaction (or a write batch) is open on the connection.
    bool InTransaction() const;

    // Everything between construction and Commit lands together or not at all; a
    // transaction that is destroyed without Commit is rolled back. Opened inside another
    // transaction it nests (as a savepoint) and reaches the disk with the outer one.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool Active() const { return active_; }
        bool Commit();

    private:
        Database& db_;
        bool active_ = false;
        bool nested_ = false;
    };

    int64_t LastInsertId() const;
    int Changes() const;  // rows changed by the last statement
    std::string ErrorMessage() const;
    DbStatus LastStatus() const { return lastStatus_; }

private:
    struct Impl;
    void Fail(int code);
    // Opens the connection `name` with SQLite `flags` and sets it up as every connection is.
    DbStatus OpenHandle(const std::string& name, int flags, const std::string& path, bool inMemory);
    DbStatus OpenConnection(const std::string& path, bool inMemory);
    DbStatus OpenReadOnlyUri(const std::string& path, const char* options);

    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool inMemory_ = false;
    uint64_t generation_ = 0;
    DbStatus lastStatus_ = DbStatus::Ok;
};

}  // namespace engine
