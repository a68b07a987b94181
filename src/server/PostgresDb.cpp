// PostgreSQL through libpqxx: a pool of connections, each with the statements it has
// prepared; a connection that breaks is dropped and the transaction runs again on a new
// one, so the service rides out a restart of the database.
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <pqxx/pqxx>

#include "server/Db.h"

namespace server {
namespace {

// PostgreSQL keeps prepared statements per session, so the map must live and die with its link.
struct Connection {
    std::unique_ptr<pqxx::connection> link;
    std::map<std::string, std::string> prepared;  // SQL -> statement name
};

class PgTx : public Tx {
public:
    PgTx(Connection& c, pqxx::work& work) : c_(c), work_(work) {}
    Rows Exec(const std::string& sql, const std::vector<Value>& params) override {
        // A statement is prepared at its first use on this connection. Names follow the map's
        // size, s0, s1 and so on, and stay unique because no entry is removed. The entry is added
        // after prepare succeeds, so a failed one is not remembered.
        auto it = c_.prepared.find(sql);
        if (it == c_.prepared.end()) {
            const std::string name = "s" + std::to_string(c_.prepared.size());
            c_.link->prepare(name, sql);
            it = c_.prepared.emplace(sql, name).first;
        }
        // `values` points into `texts`, which is sized up front so that no string moves before the
        // query has run. A null pointer stands for SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i)
            if (!IsNull(params[i])) {
                texts[i] = AsText(params[i]);
                values[i] = texts[i].c_str();
            }
        const pqxx::result result =
            work_.exec_prepared(it->second, pqxx::prepare::make_dynamic_params(values));
        changed_ = int64_t(result.affected_rows());
        Rows rows;
        rows.reserve(result.size());
        for (const auto& r : result) {
            Row row;
            // Values come back as text whatever the column's type; NULL becomes monostate and so
            // stays distinct from an empty string.
            for (const auto& field : r) {
                if (field.is_null())
                    row.emplace_back(std::monostate{});
                else
                    row.emplace_back(std::string(field.c_str(), field.size()));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    int64_t Changed() const override { return changed_; }

private:
    Connection& c_;
    pqxx::work& work_;
    int64_t changed_ = 0;
};

class PostgresDb : public Db {
public:
    explicit PostgresDb(std::string url) : url_(std::move(url)) {}
    Dialect GetDialect() const override { return Dialect::Postgres; }

    // Runs `body` in a transaction and commits it, in at most eight attempts. The waits between
    // them grow from 200 ms to 1400 ms, 5.6 s in all. `body` may run more than once, so whatever
    // it changes outside the transaction must bear repeating.
    void Transaction(const std::function<void(Tx&)>& body) override {
        std::string last;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
            std::unique_ptr<Connection> c;
            try {
                c = Take();
                {
                    // The inner scope ends the transaction before the connection goes back to the
                    // pool; when `body` throws, leaving the scope rolls back.
                    pqxx::work work(*c->link);
                    PgTx tx(*c, work);
                    body(tx);
                    work.commit();
                }
                Give(std::move(c));
                return;
            } catch (const pqxx::broken_connection& e) {
                last = e.what();  // dropped; a new connection next time
            } catch (const pqxx::in_doubt_error& e) {
                // The commit may have taken effect, so running `body` again could apply it twice.
                throw StoreUnavailable(std::string("the database lost a commit: ") + e.what());
            } catch (const pqxx::serialization_failure& e) {
                last = e.what();
                Give(std::move(c));
            } catch (const pqxx::sql_error& e) {
                // A server shutting down answers with an error of class 57 (operator
                // intervention) before the connection goes.
                const std::string state = e.sqlstate();
                if (state.rfind("57", 0) != 0 && state.rfind("08", 0) != 0) {
                    // Another SQL error, such as a violated constraint, is the caller's to handle;
                    // the connection still works and is kept.
                    Give(std::move(c));
                    throw;
                }
                last = e.what();
            }
        }
        throw StoreUnavailable("the database cannot be reached: " + last);
    }

private:
    static constexpr int kAttempts = 8;

    std::unique_ptr<Connection> Take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                if (c->link->is_open()) return c;
            }
        }
        // The lock is released by now, so a slow connect holds up no other thread.
        auto c = std::make_unique<Connection>();
        c->link = std::make_unique<pqxx::connection>(url_);
        return c;
    }
    void Give(std::unique_ptr<Connection> c) {
        if (!c || !c->link->is_open()) return;
        std::lock_guard lock(mutex_);
        // Caps the idle connections, not those in use; one too many is closed when `c` goes out of
        // scope.
        if (idle_.size() < 32) idle_.push_back(std::move(c));
    }

    std::string url_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace

std::unique_ptr<Db> OpenPostgres(const std::string& url) {
    return std::make_unique<PostgresDb>(url);
}

}  // namespace server
