/*
 * Opens a preferences database in stages, then writes to it through statements prepared once. Open
 * runs TryOpen, which checks the path and header, then integrity, owner and schema, and only then
 * configures the file and loads its rows. Each stage returns an Outcome, and its verdict decides
 * whether the file is moved aside and the open tried again, or left alone while the caller gets
 * null. Rows reach the sink only after the write statements are ready, so a failed open delivers
 * nothing. Later writes share one connection and go through Run, in the order Begin, changes,
 * Commit, with Rollback after a failure.
 */
#include "engine/prefs/SqliteStore.h"

#include "engine/core/Log.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so a database of another program is not mistaken for a store.
constexpr int kApplicationId = 0x48675066;
// The hex constant is compared when a file is opened and the decimal one is written when it is
// created. If they differed, the next run would take its own file for another program's.
static_assert(kApplicationId == 1214730342, "the CREATE script below spells it in decimal");

// Broken means the content or kind of file is wrong, so Open moves it aside and tries again.
// Unusable covers other failures, such as a lock or missing permission, where the file may be good
// and stays where it is.
enum class Verdict { Ok, Broken, Unusable };

struct Outcome {
    Verdict verdict = Verdict::Ok;
    std::string problem;
};

// Rows wait in this form until the whole open has succeeded.
struct Row {
    std::string key;
    PrefValue value;
};

// Extended result codes keep the primary code in the low byte, so 267 (11 + 256) masks to 11,
// SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Copies the message at once, because the connection replaces it on a later call and TryOpen
// closes the connection on failure.
Outcome Failure(sqlite3* db, int rc, const std::string& what) {
    std::string message = what + ": " + sqlite3_errmsg(db);
    return {IsCorruption(rc) ? Verdict::Broken : Verdict::Unusable, message};
}

// Owns one prepared statement.
class Statement {
public:
    // A failed prepare leaves stmt_ null, so callers look at prepareResult() before they step.
    // Finalizing a null statement does nothing.
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Reads by pointer and length, so text with embedded zero bytes survives whole. The size is asked
// for after the blob call, since that call may convert the value. An empty value can come back as
// a null pointer.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const void* data = sqlite3_column_blob(s, column);
    int size = sqlite3_column_bytes(s, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
}

// Reads one stored value; false with `why` for a row that does not hold what its type says.
bool DecodeValue(sqlite3_stmt* s, PrefValue& out, std::string& why) {
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
        why = "its type tag is not a number";
        return false;
    }
    sqlite3_int64 type = sqlite3_column_int64(s, 1);
    // Taken before any column read below, because a read may convert the value and its reported
    // type is then undefined.
    int stored = sqlite3_column_type(s, 2);
    switch (type) {
    case static_cast<int>(PrefType::Int): {
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        // Text would read as 0 through the integer call, so the stored type is checked as well as
        // the range. 2147483648, one above INT_MAX, is rejected instead of wrapping.
        if (stored != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
            why = "it is marked as an int but does not hold one";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    case static_cast<int>(PrefType::Float):
        // SQLite keeps a NaN as NULL.
        if (stored == SQLITE_NULL) {
            out = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        // A whole number stored as an integer, say 3, is accepted and becomes 3.0f.
        if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) {
            why = "it is marked as a float but does not hold a number";
            return false;
        }
        out = static_cast<float>(sqlite3_column_double(s, 2));
        return true;
    case static_cast<int>(PrefType::String):
        if (stored != SQLITE_TEXT && stored != SQLITE_BLOB) {
            why = "it is marked as a string but does not hold text";
            return false;
        }
        out = ColumnText(s, 2);
        return true;
    default:
        why = "unknown type tag " + std::to_string(type);
        return false;
    }
}

// The check stops at its first problem and gives a single row, either "ok" or a description.
// Failing to run it goes through Failure, so a locked file is not judged broken.
Outcome CheckIntegrity(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check(1)");
    if (check.prepareResult() != SQLITE_OK)
        return Failure(db, check.prepareResult(), "cannot be read");
    int rc = check.Step();
    if (rc != SQLITE_ROW) return Failure(db, rc, "cannot be read");
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") return {Verdict::Broken, "failed its integrity check: " + verdict};
    return {};
}

Outcome CheckOwner(sqlite3* db) {
    Statement id(db, "PRAGMA application_id");
    int rc = id.prepareResult() == SQLITE_OK ? id.Step() : id.prepareResult();
    if (rc != SQLITE_ROW) return Failure(db, rc, "cannot be read");
    int app = sqlite3_column_int(id.get(), 0);
    // 0 is what SQLite reports for a database that never set an id. It passes here and is left for
    // CheckSchema to judge by its tables.
    if (app != 0 && app != kApplicationId)
        return {Verdict::Broken,
                "belongs to another program (application id " + std::to_string(app) + ")"};
    return {};
}

// Fresh (no tables at all) or a prefs table with exactly our columns.
Outcome CheckSchema(sqlite3* db, bool& fresh) {
    std::vector<std::string> tables;
    {
        Statement list(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        if (list.prepareResult() != SQLITE_OK)
            return Failure(db, list.prepareResult(), "cannot be read");
        int rc;
        while ((rc = list.Step()) == SQLITE_ROW)
            tables.push_back(ColumnText(list.get(), 0));
        if (rc != SQLITE_DONE) return Failure(db, rc, "cannot be read");
    }
    // No tables means a new or empty database, which Configure will fill in.
    fresh = tables.empty();
    if (fresh) return {};
    bool hasPrefs = false;
    std::string names;
    for (const auto& t : tables) {
        // Other tables beside prefs are tolerated; their names are collected only for the message.
        hasPrefs |= t == "prefs";
        names += (names.empty() ? "" : ", ") + t;
    }
    if (!hasPrefs) return {Verdict::Broken, "has no prefs table (its tables: " + names + ")"};

    std::vector<std::string> columns;
    Statement info(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (info.prepareResult() != SQLITE_OK)
        return Failure(db, info.prepareResult(), "cannot be read");
    int rc;
    while ((rc = info.Step()) == SQLITE_ROW)
        columns.push_back(ColumnText(info.get(), 0));
    if (rc != SQLITE_DONE) return Failure(db, rc, "cannot be read");
    // The comparison covers count, names and order, so an added or renamed column makes the file
    // Broken. A change to the CREATE script must be matched here, or new files would fail on their
    // next open.
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        std::string found;
        for (const auto& c : columns)
            found += (found.empty() ? "" : ", ") + c;
        return {Verdict::Broken,
                "has a prefs table with the columns (" + found + ") instead of (key, type, value)"};
    }
    return {};
}

Outcome Exec(sqlite3* db, const char* sql, const char* what) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, what);
    return {};
}

// Runs after the owner and schema checks, so a file that fails them is not switched to WAL. The
// journal mode cannot be changed inside a transaction, so it is set before the table is created.
Outcome Configure(sqlite3* db, bool fresh) {
    // WAL + FULL: a commit is on disk when Save() returns, and a crash never tears it.
    {
        Statement wal(db, "PRAGMA journal_mode = WAL");
        int rc = wal.prepareResult() == SQLITE_OK ? wal.Step() : wal.prepareResult();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return Failure(db, rc, "cannot be opened for writing");
    }
    // Unlike WAL mode, this setting belongs to the connection and is not kept in the file, so
    // every open sets it again.
    if (Outcome o = Exec(db, "PRAGMA synchronous = FULL", "cannot be configured");
        o.verdict != Verdict::Ok)
        return o;
    if (!fresh) return {};
    // Table and application id are committed together, so an interrupted creation leaves neither.
    // If a step fails, TryOpen closes the connection and that rolls the transaction back. The
    // value column has no declared type, so SQLite keeps each value as it was bound: the string
    // "12" stays text.
    return Exec(db,
                "BEGIN IMMEDIATE;"
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                " WITHOUT ROWID;"
                "PRAGMA application_id = 1214730342;"
                "COMMIT;",
                "cannot be created");
}

Outcome LoadRows(sqlite3* db, const std::string& file, std::vector<Row>& rows) {
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (select.prepareResult() != SQLITE_OK)
        return Failure(db, select.prepareResult(), "cannot be read");
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        Row row;
        row.key = ColumnText(select.get(), 0);
        std::string why;
        if (!DecodeValue(select.get(), row.value, why)) {
            // One bad row costs only its own key. The row stays in the table until a write or
            // erase of that key replaces or removes it.
            Log::Warning("Prefs: \"" + file + "\": ignoring the stored key \"" + row.key +
                         "\": " + why);
            continue;
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "cannot be read");
    return {};
}

// An empty file is a new database; anything else must start with the SQLite header.
bool HasSqliteHeader(const std::string& file) {
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                     'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(file, std::ios::binary);
    if (!in) return true; // unreadable: SQLite reports why
    char bytes[100];
    in.read(bytes, sizeof bytes);
    std::streamsize got = in.gcount();
    if (got == 0) return true;
    // The header of an SQLite database is 100 bytes long, so a file of 1 to 99 bytes fails even if
    // its first 16 match.
    return got == static_cast<std::streamsize>(sizeof bytes) &&
           std::memcmp(bytes, kHeader, sizeof kHeader) == 0;
}

// One attempt at opening `file` as a store; `db` is left open only when the outcome is Ok.
Outcome TryOpen(const std::string& file, sqlite3*& db, std::vector<Row>& rows) {
    db = nullptr;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    // A missing path passes both of these tests and is created by the open below.
    if (fs::is_directory(status)) return {Verdict::Broken, "is a folder, not a database file"};
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {Verdict::Broken, "is not a regular file"};

    // Checked before SQLite sees the file: opening a damaged one may reset its journal files,
    // which are moved aside with it.
    if (fs::exists(status) && !HasSqliteHeader(file))
        return {Verdict::Broken, "is not a database file (no SQLite header)"};

    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Outcome outcome;
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed
        // below. Without one, the text comes from the result code.
        outcome = {Verdict::Unusable, std::string("cannot be opened: ") +
                                          (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
    } else {
        sqlite3_extended_result_codes(db, 1);
        // Waits up to two seconds for another connection's lock before a call fails as busy.
        sqlite3_busy_timeout(db, 2000);
        bool fresh = false;
        // The order matters: each stage relies on the earlier ones, and the first failure skips
        // the rest and keeps its own message.
        outcome = CheckIntegrity(db);
        if (outcome.verdict == Verdict::Ok) outcome = CheckOwner(db);
        if (outcome.verdict == Verdict::Ok) outcome = CheckSchema(db, fresh);
        if (outcome.verdict == Verdict::Ok) outcome = Configure(db, fresh);
        if (outcome.verdict == Verdict::Ok) outcome = LoadRows(db, file, rows);
    }
    if (outcome.verdict != Verdict::Ok) {
        sqlite3_close(db);
        db = nullptr;
        // LoadRows may have added rows before it failed, and a retry must not deliver them.
        rows.clear();
    }
    return outcome;
}

// Renames `file` (and its journal files) to the first free `<file>.corrupt-<n>`. Nothing is
// deleted or overwritten; a stale journal left beside a fresh file would be replayed into it.
bool MoveAside(const std::string& file, std::string& aside, std::string& problem) {
    static const char* const kSidecars[] = {"", "-wal", "-shm", "-journal"};
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = file + ".corrupt-" + std::to_string(n);
        bool taken = false;
        // The number is free only if no name in the group exists, so the database and its journals
        // keep the same number. symlink_status also counts a dangling link as taken.
        for (const char* s : kSidecars)
            taken |= fs::exists(fs::symlink_status(candidate + s, ec));
        if (taken) continue;
        fs::rename(file, candidate, ec);
        if (ec) {
            problem = ec.message();
            return false;
        }
        // Starts at 1 because entry 0, the empty suffix, is the database file moved just above.
        for (size_t i = 1; i < std::size(kSidecars); ++i) {
            const char* s = kSidecars[i];
            if (!fs::exists(fs::symlink_status(file + s, ec))) continue;
            fs::rename(file + s, candidate + s, ec);
            if (ec) {
                problem = "its journal file " + file + s + " cannot be moved: " + ec.message();
                return false;
            }
        }
        aside = candidate;
        return true;
    }
    problem = "no free name to move it to";
    return false;
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& file, const RowSink& sink) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    Outcome outcome = TryOpen(file, db, rows);
    // Only Broken leads to a move and a second attempt, which finds no file and creates one. If
    // that attempt fails too, with either verdict, the code below gives up without moving anything
    // again.
    if (outcome.verdict == Verdict::Broken) {
        std::string aside, problem;
        if (!MoveAside(file, aside, problem)) {
            Log::Warning("Prefs: \"" + file + "\" " + outcome.problem +
                         ", and it cannot be moved aside (" + problem +
                         "); keeping preferences in memory only for this run");
            return nullptr;
        }
        Log::Warning("Prefs: \"" + file + "\" " + outcome.problem + "; moved it to \"" + aside +
                     "\" and starting from defaults");
        outcome = TryOpen(file, db, rows);
    }
    if (outcome.verdict != Verdict::Ok) {
        Log::Warning("Prefs: \"" + file + "\" " + outcome.problem +
                     "; keeping preferences in memory only for this run");
        return nullptr;
    }
    // The store owns the connection from here, so the early return below closes it through the
    // destructor. The constructor is private, which rules out make_unique.
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
    if (!store->Prepare()) {
        Log::Warning("Prefs: \"" + file + "\" cannot be written: " + store->LastError() +
                     "; keeping preferences in memory only for this run");
        return nullptr;
    }
    for (auto& row : rows)
        sink(std::move(row.key), std::move(row.value));
    return store;
}

SqliteStore::SqliteStore(std::string file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteStore::~SqliteStore() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Those that Prepare never reached are null and are skipped.
    for (sqlite3_stmt* s : {put_, erase_, eraseAll_, begin_, commit_, rollback_})
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

// Stops at the first failure, with the later pointers still null. These statements live as long as
// the store, which is what the persistent flag tells SQLite.
bool SqliteStore::Prepare() {
    struct {
        sqlite3_stmt** out;
        const char* sql;
    } const statements[] = {
        {&put_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements)
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.out, nullptr) !=
            SQLITE_OK)
            return false;
    return true;
}

bool SqliteStore::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // The reset makes the statement ready for its next use, since binding to one still in progress
    // fails. Clearing the bindings frees the copied key and value. The result was saved from the
    // step, so neither call hides a failure.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

namespace {
// An empty view may have no data pointer, which SQLite would store as NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // A NULL key would break the column's NOT NULL rule, and a NULL string value would be rejected
    // by DecodeValue. SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive
    // the call.
    return sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}
} // namespace

// BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up here and not at the
// first change.
bool SqliteStore::Begin() {
    return Run(begin_);
}

bool SqliteStore::Put(std::string_view key, const PrefValue& value) {
    int rc = BindText(put_, 1, key);
    // The variant's index is the stored type tag, which DecodeValue reads as a PrefType. The order
    // of the alternatives in PrefValue must therefore match that enum, and changing it would
    // misread existing files.
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(put_, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value))
            rc = sqlite3_bind_int(put_, 3, *i);
        else if (const float* f = std::get_if<float>(&value))
            rc = sqlite3_bind_double(put_, 3, static_cast<double>(*f));
        else
            rc = BindText(put_, 3, std::get<std::string>(value));
    }
    if (rc != SQLITE_OK) {
        // Run is not reached on this path, so the values already bound are released here.
        sqlite3_clear_bindings(put_);
        return false;
    }
    return Run(put_);
}

// Erasing a key that has no row still succeeds, because the DELETE completes without matching
// anything.
bool SqliteStore::Erase(std::string_view key) {
    if (BindText(erase_, 1, key) != SQLITE_OK) {
        sqlite3_clear_bindings(erase_);
        return false;
    }
    return Run(erase_);
}

bool SqliteStore::EraseAll() {
    return Run(eraseAll_);
}

bool SqliteStore::Commit() {
    return Run(commit_);
}

void SqliteStore::Rollback() {
    // Autocommit is on when no transaction is open, which happens when Begin failed or SQLite
    // already rolled back by itself after a serious error. ROLLBACK would then fail.
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
}

// Describes the latest call on the connection, so read it before Rollback, which replaces the
// message.
std::string SqliteStore::LastError() const {
    return sqlite3_errmsg(db_);
}

} // namespace engine
