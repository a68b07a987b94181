#pragma once
// The service's database: SQLite (one file under --data DIR, WAL) or PostgreSQL
// (--database postgresql://...), behind one small interface, so that the schema, the
// migrations and every query are written once.
//
// Every statement is prepared and takes its values as parameters ($1, $2, ... in the SQL;
// SQLite sees them as ?1, ?2, ...); no value is ever written into SQL text.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

using Value = std::variant<std::monostate, int64_t, std::string>;
using Row = std::vector<Value>;
using Rows = std::vector<Row>;

int64_t AsInt(const Value& value);
std::string AsText(const Value& value);
bool IsNull(const Value& value);

// The database cannot be reached now (PostgreSQL down, SQLite busy past its wait): try
// again later. `full`: the disk is full.
struct StoreUnavailable : std::runtime_error {
    explicit StoreUnavailable(const std::string& what, bool full = false)
        : std::runtime_error(what), full(full) {}
    bool full;
};

class Tx {
public:
    virtual ~Tx() = default;
    virtual Rows Exec(const std::string& sql, const std::vector<Value>& params = {}) = 0;
    // Rows changed by the last Exec.
    virtual int64_t Changed() const = 0;
};

class Db {
public:
    enum class Dialect { Sqlite, Postgres };
    virtual ~Db() = default;
    virtual Dialect GetDialect() const = 0;
    // Runs `body` in one transaction and commits it; an exception rolls it back. A
    // connection lost on the way is opened again and the whole body runs again (a few
    // times, then StoreUnavailable), so a body may run more than once and must only talk
    // to the database.
    virtual void Transaction(const std::function<void(Tx&)>& body) = 0;
};

// "DIR/velkaro-server.sqlite3"; StoreUnavailable when it cannot be opened.
std::unique_ptr<Db> OpenSqlite(const std::string& directory);
// A PostgreSQL connection string or URL; connections are made as they are needed.
std::unique_ptr<Db> OpenPostgres(const std::string& url);

}  // namespace server
