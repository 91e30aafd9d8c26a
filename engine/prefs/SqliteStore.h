// The database side of the stored preferences: one SQLite file with one table
//   prefs(key TEXT PRIMARY KEY, type INTEGER, value)
// in WAL mode with synchronous=FULL, written in one transaction per commit, so a crash at any
// moment leaves the old or the new values. Keys and values are always bound parameters.
// A file that is not a usable store (garbage, a foreign schema, a folder in its place) is moved
// aside to `<file>.corrupt-<n>` with a warning and a fresh store is created in its place.
#pragma once

#include "engine/prefs/PrefValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore {
public:
    using RowSink = std::function<void(std::string key, PrefValue value)>;

    // Opens or creates the store at `file` and hands every stored row to `sink`. Returns null
    // (after a warning) when no database can be used at all; the caller then keeps values in
    // memory only.
    static std::unique_ptr<SqliteStore> Open(const std::string& file, const RowSink& sink);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // One transaction: Begin, then any number of Put/Erase/EraseAll, then Commit. Each returns
    // false on failure; Rollback after a failure leaves the database as it was before Begin.
    bool Begin();
    bool Put(std::string_view key, const PrefValue& value);
    bool Erase(std::string_view key);
    bool EraseAll();
    bool Commit();
    void Rollback();

    const std::string& file() const { return file_; }
    // The last SQLite error message.
    std::string LastError() const;

private:
    SqliteStore(std::string file, sqlite3* db);
    bool Prepare();
    bool Run(sqlite3_stmt* statement);

    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

} // namespace engine
