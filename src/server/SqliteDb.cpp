// The embedded database: one SQLite file in WAL mode, one connection shared under a lock
// (the boards are read from a cache, so writes are what it serves).
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "server/Db.h"

namespace server {
namespace {

class SqliteDb;

// Made on the stack of SqliteDb::Transaction, so it is valid only while the mutex is held and the
// transaction is open. A body must not keep a reference to it after returning.
class SqliteTx : public Tx {
public:
    explicit SqliteTx(SqliteDb& db) : db_(db) {}
    Rows Exec(const std::string& sql, const std::vector<Value>& params) override;
    int64_t Changed() const override { return changed_; }

private:
    SqliteDb& db_;
    // Refreshed by each Exec that runs to its end. sqlite3_changes counts the last completed
    // INSERT, UPDATE or DELETE, so after a SELECT this still shows an earlier write; read it right
    // after the write in question.
    int64_t changed_ = 0;
};

// Must run before any other call on the connection, because the message and the extended code are
// read from its last error. Trouble in the surroundings (disk, locks, opening) becomes
// StoreUnavailable; the rest, such as a broken constraint or bad SQL, is a runtime_error.
[[noreturn]] void Fail(sqlite3* db, int code, const std::string& what) {
    const int system = db ? sqlite3_system_errno(db) : 0;
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) +
                                " (SQLite " + std::to_string(extended) + ", errno " +
                                std::to_string(system) + ")";
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    // A write the disk (or the file-size limit) refused comes back as an I/O error.
    // (a short write, with no errno, is the disk running out on the way)
    if (primary == SQLITE_FULL || system == ENOSPC || system == EFBIG || system == EDQUOT ||
        (extended == SQLITE_IOERR_WRITE && system == 0))
        throw StoreUnavailable(message + " (the disk is full)", true);
    // Tested after the full disk, since a refused write is also SQLITE_IOERR and would lose its
    // flag here.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
        primary == SQLITE_CANTOPEN)
        throw StoreUnavailable(message);
    throw std::runtime_error(message);
}

class SqliteDb : public Db {
public:
    explicit SqliteDb(const std::string& path) {
        const int code = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
            nullptr);
        if (code != SQLITE_OK) {
            std::string message = "cannot open " + path + ": " + sqlite3_errstr(code);
            // SQLite may hand back a handle even when opening fails, and it has to be closed. The
            // destructor does not run for a constructor that throws.
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreUnavailable(message);
        }
        sqlite3_busy_timeout(db_, 5000);
        Plain("PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at each commit, so a committed run outlasts a power cut.
        Plain("PRAGMA synchronous=FULL");
        Plain("PRAGMA foreign_keys=ON");
    }
    ~SqliteDb() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    Dialect GetDialect() const override { return Dialect::Sqlite; }

    // The mutex is not recursive, so a body that starts another transaction on the same database
    // deadlocks.
    void Transaction(const std::function<void(Tx&)>& body) override {
        std::lock_guard lock(mutex_);
        // IMMEDIATE takes the write lock at the start, so a body that reads and then writes cannot
        // fail halfway for want of it.
        Plain("BEGIN IMMEDIATE");
        try {
            SqliteTx tx(*this);
            body(tx);
            Plain("COMMIT");
        } catch (...) {
            // The result is ignored: some errors have already rolled back, and the first exception
            // is the one to pass on.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Caches by the exact SQL text for the life of the connection, so values belong in the
    // parameters, not in the text. The caller must hold the mutex, as an open SqliteTx does.
    sqlite3_stmt* Prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        // $N becomes ?N, SQLite's numbered parameter.
        std::string text = sql;
        // SQLite takes $2 as a name and numbers names by first appearance, so in "SET name = $2
        // ... WHERE key = $1" the name would get index 1. As ?2 it keeps index 2.
        for (char& c : text)
            if (c == '$') c = '?';
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr);
        if (code != SQLITE_OK) Fail(db_, code, "preparing '" + sql + "'");
        statements_.emplace(sql, statement);
        return statement;
    }
    sqlite3* Handle() { return db_; }

private:
    void Plain(const char* sql) {
        char* error = nullptr;
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        if (code != SQLITE_OK) {
            sqlite3_free(error);
            Fail(db_, code, sql);
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

Rows SqliteTx::Exec(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* statement = db_.Prepared(sql);
    sqlite3* db = db_.Handle();
    // Runs on return and on a throw alike, because the statement is cached: binding to one that
    // was stepped but not reset fails, and a parameter left unbound would keep its value from the
    // last use.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{statement};
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = int(i + 1);
        int code = SQLITE_OK;
        if (const int64_t* v = std::get_if<int64_t>(&params[i]))
            code = sqlite3_bind_int64(statement, index, *v);
        else if (const std::string* s = std::get_if<std::string>(&params[i]))
            code = sqlite3_bind_text(statement, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else
            code = sqlite3_bind_null(statement, index);
        if (code != SQLITE_OK) Fail(db, code, "binding a value");
    }
    Rows rows;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) Fail(db, code, "running a statement");
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(int64_t(sqlite3_column_int64(statement, c)));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(std::monostate{});
                    break;
                default: {
                    // Text is asked for before its length, because the conversion can change the
                    // byte count. Floating-point values also arrive here and become text.
                    const auto* text = sqlite3_column_text(statement, c);
                    row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                 size_t(sqlite3_column_bytes(statement, c))));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    changed_ = sqlite3_changes(db);
    return rows;
}

}  // namespace

// A folder that already exists is no error.
std::unique_ptr<Db> OpenSqlite(const std::string& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) throw StoreUnavailable("cannot make " + directory + ": " + ec.message());
    return std::make_unique<SqliteDb>(
        (std::filesystem::path(directory) / "velkaro-server.sqlite3").string());
}

}  // namespace server
