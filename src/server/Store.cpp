/*
 * Keeps installs, tickets and runs in a SQL database and uses the runs table as the queue that
 * workers draw from. AddRun spends a ticket and stores its run as pending, Claim leases it to a
 * worker as running, and Finish writes the verdict or Release puts it back; Board ranks the runs
 * that were counted. Checks and the writes that depend on them share one transaction, so they
 * stand or fall together. Migrate has to come before any method that uses the tables, since it
 * creates them. Board alone may read from a second database, the replica.
 */
#include "server/Store.h"

namespace server {
namespace {

// Each migration is run once, in order, in one transaction with its version row. The
// SQL is the same for both databases (BIGINT and TEXT columns, partial indexes).
const std::vector<std::vector<std::string>>& Migrations() {
    // The place in this list is the version: the first entry is 1, the second 2. Append new
    // entries and leave the old ones alone, because a database that holds a version's row skips
    // that entry, whatever its text says now.
    static const std::vector<std::vector<std::string>> kMigrations = {
        {
            "CREATE TABLE installs (key TEXT PRIMARY KEY, name TEXT NOT NULL, "
            "created_ms BIGINT NOT NULL, updated_ms BIGINT NOT NULL)",
            "CREATE TABLE tickets (id TEXT PRIMARY KEY, install_key TEXT NOT NULL, "
            "board TEXT NOT NULL, day TEXT NOT NULL, issued_ms BIGINT NOT NULL, "
            "used BIGINT NOT NULL DEFAULT 0)",
            "CREATE INDEX tickets_by_install ON tickets (install_key, day)",
            "CREATE TABLE runs (id TEXT PRIMARY KEY, install_key TEXT NOT NULL, "
            "name TEXT NOT NULL, board TEXT NOT NULL, day TEXT NOT NULL, "
            "ticket TEXT NOT NULL UNIQUE, replay_digest TEXT NOT NULL UNIQUE, "
            "replay TEXT NOT NULL, issued_ms BIGINT NOT NULL, submitted_ms BIGINT NOT NULL, "
            "status TEXT NOT NULL, reason TEXT, detail TEXT, score BIGINT, level BIGINT, "
            "game_ms BIGINT, verify_ms BIGINT, attempts BIGINT NOT NULL DEFAULT 0, "
            "lease_owner TEXT, lease_until BIGINT, counted BIGINT NOT NULL DEFAULT 0, "
            "finished_ms BIGINT)",
            "CREATE INDEX runs_queue ON runs (status, submitted_ms)",
            "CREATE INDEX runs_board ON runs (board, day, status, counted, score)",
            "CREATE INDEX runs_by_install ON runs (install_key)",
            // One counted daily run per install and day, whatever the workers do.
            "CREATE UNIQUE INDEX runs_daily_once ON runs (install_key, day) "
            "WHERE counted = 1 AND board = 'daily'",
        },
        {
            // A run's end, told by the game as it happens: the clock is held to that moment
            // rather than to the submission, which may come much later.
            "ALTER TABLE tickets ADD COLUMN ended_ms BIGINT",
            "ALTER TABLE tickets ADD COLUMN ended_digest TEXT",
            "ALTER TABLE runs ADD COLUMN ended_ms BIGINT",
        },
    };
    return kMigrations;
}

// Reads by position, so the indexes must follow the order of kRunColumns: 13 is counted and 14 is
// game_ms. ended_ms is not selected, so the record's endedMs is not filled here.
RunRecord RunFrom(const Row& r) {
    RunRecord run;
    run.id = AsText(r[0]);
    run.installKey = AsText(r[1]);
    run.name = AsText(r[2]);
    run.board = AsText(r[3]);
    run.day = AsText(r[4]);
    run.status = AsText(r[5]);
    run.reason = AsText(r[6]);
    run.detail = AsText(r[7]);
    run.score = AsInt(r[8]);
    run.level = AsInt(r[9]);
    run.issuedMs = AsInt(r[10]);
    run.submittedMs = AsInt(r[11]);
    run.attempts = AsInt(r[12]);
    run.counted = AsInt(r[13]) != 0;
    run.gameMs = AsInt(r[14]);
    return run;
}

// Add a new column at the end, so that the indexes in RunFrom stay right.
constexpr const char* kRunColumns =
    "id, install_key, name, board, day, status, reason, detail, score, level, issued_ms, "
    "submitted_ms, attempts, counted, game_ms";

}  // namespace

Store::Store(std::unique_ptr<Db> db) : db_(std::move(db)) {}

// Takes ownership. Nothing guards the pointer, so set it before other threads call Board. What is
// read there can lag behind the primary.
void Store::ReadBoardsFrom(std::unique_ptr<Db> replica) {
    boards_ = std::move(replica);
}

// The version Migrate brings a database to, 2 with the list above.
int Store::SchemaVersion() {
    return int(Migrations().size());
}

int Store::Migrate() {
    int version = 0;
    const bool postgres = db_->GetDialect() == Db::Dialect::Postgres;
    // Processes starting together on one PostgreSQL migrate one at a time.
    auto serialise = [postgres](Tx& tx) {
        // The lock belongs to the transaction and ends with it, so each transaction below takes it
        // again. SQLite needs none, as its transactions begin with the write lock.
        if (postgres) tx.Exec("SELECT pg_advisory_xact_lock(8018)");
    };
    db_->Transaction([&](Tx& tx) {
        // Locked even for IF NOT EXISTS, since two PostgreSQL sessions creating the same table at
        // once can still collide.
        serialise(tx);
        tx.Exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, "
            "applied_ms BIGINT NOT NULL)");
    });
    const auto& migrations = Migrations();
    for (size_t i = 0; i < migrations.size(); ++i) {
        const int64_t number = int64_t(i + 1);
        db_->Transaction([&](Tx& tx) {
            serialise(tx);
            // Looked up under the lock, so a process that waited for another's migration finds the
            // row and skips the work.
            if (!tx.Exec("SELECT version FROM schema_migrations WHERE version = $1", {number})
                     .empty())
                return;
            // The schema changes and the version row commit together: if one statement fails,
            // neither remains and the next start tries again.
            for (const std::string& sql : migrations[i]) tx.Exec(sql);
            tx.Exec("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)",
                    {number, int64_t(0)});
        });
        // Counts skipped migrations too, so a database already up to date also returns the last
        // version.
        version = int(number);
    }
    return version;
}

// Counts used and unused tickets alike. COUNT(*) gives one row even when nothing matches, so
// [0][0] exists.
int64_t Store::TicketsOn(const std::string& installKey, const std::string& day) {
    int64_t count = 0;
    db_->Transaction([&](Tx& tx) {
        count = AsInt(tx.Exec("SELECT COUNT(*) FROM tickets WHERE install_key = $1 AND day = $2",
                              {installKey, day})[0][0]);
    });
    return count;
}

// Leaves ended_ms and ended_digest NULL, which EndTicket's update requires. An id that exists
// already breaks the primary key and throws.
void Store::AddTicket(const TicketRecord& t) {
    db_->Transaction([&](Tx& tx) {
        tx.Exec(
            "INSERT INTO tickets (id, install_key, board, day, issued_ms, used) "
            "VALUES ($1, $2, $3, $4, $5, 0)",
            {t.id, t.installKey, t.board, t.day, t.issuedMs});
    });
}

std::optional<TicketRecord> Store::Ticket(const std::string& id) {
    std::optional<TicketRecord> ticket;
    db_->Transaction([&](Tx& tx) {
        const Rows rows = tx.Exec(
            "SELECT id, install_key, board, day, issued_ms, used, ended_ms, ended_digest FROM "
            "tickets WHERE id = $1",
            {id});
        ticket.reset();
        if (rows.empty()) return;
        const Row& r = rows[0];
        // Filled by position: the order of the SELECT must match the order of TicketRecord's
        // members.
        ticket = TicketRecord{AsText(r[0]), AsText(r[1]),     AsText(r[2]), AsText(r[3]),
                              AsInt(r[4]),  AsInt(r[5]) != 0, AsInt(r[6]),  AsText(r[7])};
    });
    return ticket;
}

// Records the end of a run once. The first moment stands, and a repeat with the same digest is
// answered Again without moving it.
Store::Ended Store::EndTicket(const std::string& id, const std::string& installKey,
                              const std::string& digest, int64_t nowMs) {
    Ended outcome = Ended::Recorded;
    db_->Transaction([&](Tx& tx) {
        const Rows t = tx.Exec(
            "SELECT install_key, used, ended_ms, ended_digest FROM tickets WHERE id = $1", {id});
        if (t.empty()) {
            outcome = Ended::NoTicket;
        } else if (AsText(t[0][0]) != installKey) {
            outcome = Ended::TicketOfOther;
        } else if (AsInt(t[0][2]) != 0) {
            // Tested before the used flag, so a client repeating its end message after the run was
            // submitted still hears Again, not TicketUsed.
            outcome = AsText(t[0][3]) == digest ? Ended::Again : Ended::OtherDigest;
        } else if (AsInt(t[0][1]) != 0) {
            outcome = Ended::TicketUsed;
        } else {
            // The WHERE repeats the conditions read above because on PostgreSQL another
            // transaction may change the ticket in between. Then no row changes and the outcome is
            // TicketUsed.
            tx.Exec(
                "UPDATE tickets SET ended_ms = $1, ended_digest = $2 WHERE id = $3 AND "
                "ended_ms IS NULL AND used = 0",
                {nowMs, digest, id});
            outcome = tx.Changed() == 1 ? Ended::Recorded : Ended::TicketUsed;
        }
    });
    return outcome;
}

// Sets runId only for Accepted and Duplicate; for the other outcomes it stays as the caller passed
// it.
Store::Submitted Store::AddRun(const RunRecord& run, const std::string& ticket,
                               const std::string& replay, const std::string& digest,
                               std::string& runId) {
    Submitted outcome = Submitted::Accepted;
    db_->Transaction([&](Tx& tx) {
        outcome = Submitted::Accepted;
        // The replay is looked up before the ticket, so a client that lost the first answer and
        // sends again gets Duplicate with the first run's id. The other way round it would get
        // TicketUsed.
        const Rows same =
            tx.Exec("SELECT id, install_key FROM runs WHERE replay_digest = $1", {digest});
        if (!same.empty()) {
            if (AsText(same[0][1]) == run.installKey) {
                runId = AsText(same[0][0]);
                outcome = Submitted::Duplicate;
            } else {
                outcome = Submitted::TakenByOther;
            }
            return;
        }
        const Rows t = tx.Exec("SELECT install_key, used FROM tickets WHERE id = $1", {ticket});
        if (t.empty()) {
            outcome = Submitted::NoTicket;
            return;
        }
        if (AsText(t[0][0]) != run.installKey) {
            outcome = Submitted::TicketOfOther;
            return;
        }
        // The test and the change are one statement, so of two submissions with one ticket only
        // one sees a changed row. If the insert below throws, the rollback makes the ticket unused
        // again.
        tx.Exec("UPDATE tickets SET used = 1 WHERE id = $1 AND used = 0", {ticket});
        if (tx.Changed() != 1) {
            outcome = Submitted::TicketUsed;
            return;
        }
        // An endedMs of 0 means no end was told and is stored as NULL. The UNIQUE ticket and
        // replay_digest columns back the checks above when two submissions overlap.
        tx.Exec(
            "INSERT INTO runs (id, install_key, name, board, day, ticket, replay_digest, replay, "
            "issued_ms, submitted_ms, ended_ms, status, attempts, counted) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, 'pending', 0, 0)",
            {run.id, run.installKey, run.name, run.board, run.day, ticket, digest, replay,
             run.issuedMs, run.submittedMs, run.endedMs ? Value{run.endedMs} : Value{}});
        // The install's name is the one of its newest run.
        tx.Exec("UPDATE installs SET name = $2, updated_ms = $3 WHERE key = $1",
                {run.installKey, run.name, run.submittedMs});
        // No row changed means this is the install's first run, so its row is made here, with both
        // times set to the submission.
        if (tx.Changed() == 0)
            tx.Exec(
                "INSERT INTO installs (key, name, created_ms, updated_ms) VALUES ($1, $2, $3, "
                "$3)",
                {run.installKey, run.name, run.submittedMs});
        runId = run.id;
    });
    return outcome;
}

std::optional<RunRecord> Store::Run(const std::string& id) {
    std::optional<RunRecord> run;
    db_->Transaction([&](Tx& tx) {
        const Rows rows =
            tx.Exec(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1", {id});
        run = rows.empty() ? std::nullopt : std::optional(RunFrom(rows[0]));
    });
    return run;
}

// Empty for an unknown id and also for a run that is pending, running or rejected. An unranked run
// is verified, so its replay is given out.
std::optional<std::string> Store::Replay(const std::string& id) {
    std::optional<std::string> replay;
    db_->Transaction([&](Tx& tx) {
        const Rows rows =
            tx.Exec("SELECT replay FROM runs WHERE id = $1 AND status = 'verified'", {id});
        replay = rows.empty() ? std::nullopt : std::optional(AsText(rows[0][0]));
    });
    return replay;
}

// Takes the oldest pending run, or a running one whose lease has passed, which is how the work of
// a dead worker is picked up again. With lease_until 5000 a run stays taken at 5000 and is free at
// 5001. Empty when there is nothing to do.
std::optional<Job> Store::Claim(const std::string& owner, int64_t nowMs, int64_t leaseUntilMs) {
    std::string sql =
        "UPDATE runs SET status = 'running', lease_owner = $1, lease_until = $2, "
        "attempts = attempts + 1 WHERE id = (SELECT id FROM runs WHERE status = 'pending' OR "
        "(status = 'running' AND lease_until < $3) ORDER BY submitted_ms LIMIT 1";
    // Several workers on one PostgreSQL take different runs without waiting on each other.
    if (db_->GetDialect() == Db::Dialect::Postgres) sql += " FOR UPDATE SKIP LOCKED";
    // The row lock has to stand inside the subselect, before this parenthesis. RETURNING gives the
    // values after the update, so attempts includes this claim and is 1 the first time.
    sql +=
        ") RETURNING id, replay, board, day, install_key, issued_ms, submitted_ms, "
        "attempts, ended_ms";
    std::optional<Job> job;
    db_->Transaction([&](Tx& tx) {
        const Rows rows = tx.Exec(sql, {owner, leaseUntilMs, nowMs});
        job.reset();
        if (rows.empty()) return;
        const Row& r = rows[0];
        job = Job{AsText(r[0]), AsText(r[1]), AsText(r[2]), AsText(r[3]), AsText(r[4]),
                  AsInt(r[5]),  AsInt(r[6]),  AsInt(r[7]),  AsInt(r[8])};
    });
    return job;
}

// Returns false, with nothing written, when the run is no longer running under this owner: the
// lease ran out and another worker claimed it, or it was released or deleted. finalReason is set
// even then, so look at the return value first.
bool Store::Finish(const Job& job, const std::string& owner, const Result& result, int64_t nowMs,
                   std::string& finalReason) {
    bool written = false;
    db_->Transaction([&](Tx& tx) {
        written = false;
        bool verified = result.verified;
        Refusal refusal = result.refusal;
        // A second daily run for the same install and day is turned into a rejection. Should two
        // workers pass this check at once, the unique index runs_daily_once makes the later update
        // throw instead of counting both.
        if (verified && job.board == "daily" &&
            !tx.Exec("SELECT id FROM runs WHERE install_key = $1 AND day = $2 AND "
                     "board = 'daily' AND counted = 1 AND id <> $3",
                     {job.installKey, job.day, job.id})
                 .empty()) {
            verified = false;
            refusal = {"daily-counted",
                       "this install's daily run for " + job.day + " is counted already"};
        }
        // Empty for an unranked run as well, although its reason goes into the row.
        finalReason = verified ? "" : refusal.reason;
        // An unranked run keeps its score and its reason, and is counted on no board.
        const bool noted = !verified || result.unranked;
        // Three results: a ranked run is verified, counted 1, with no reason; an unranked one is
        // verified, counted 0, with score and reason; a refused one is rejected, counted 0, with a
        // reason but NULL score and level. game_ms is stored for all three.
        tx.Exec(
            "UPDATE runs SET status = $1, reason = $2, detail = $3, score = $4, level = $5, "
            "game_ms = $6, verify_ms = $7, counted = $8, finished_ms = $9, lease_owner = NULL, "
            "lease_until = NULL WHERE id = $10 AND status = 'running' AND lease_owner = $11",
            {std::string(verified ? "verified" : "rejected"),
             noted ? Value{refusal.reason} : Value{}, noted ? Value{refusal.detail} : Value{},
             verified ? Value{result.score} : Value{}, verified ? Value{result.level} : Value{},
             result.gameMs, result.verifyMs, int64_t(verified && !result.unranked ? 1 : 0), nowMs,
             job.id, owner});
        written = tx.Changed() == 1;
    });
    return written;
}

// The run keeps submitted_ms, and so its place in the queue, and the attempt stays counted.
// Nothing happens if the lease has gone to another owner.
void Store::Release(const Job& job, const std::string& owner) {
    db_->Transaction([&](Tx& tx) {
        tx.Exec(
            "UPDATE runs SET status = 'pending', lease_owner = NULL, lease_until = NULL "
            "WHERE id = $1 AND status = 'running' AND lease_owner = $2",
            {job.id, owner});
    });
}

// Includes the runs being verified now, not just those waiting.
int64_t Store::QueueLength() {
    int64_t count = 0;
    db_->Transaction([&](Tx& tx) {
        count = AsInt(
            tx.Exec("SELECT COUNT(*) FROM runs WHERE status IN ('pending', 'running')")[0][0]);
    });
    return count;
}

std::vector<BoardEntry> Store::Board(const std::string& board, const std::string& day) {
    std::vector<BoardEntry> entries;
    (boards_ ? boards_ : db_)->Transaction([&](Tx& tx) {
        // Each install appears once, with its best run: of 900, 1200 and a later 1200, the earlier
        // 1200 gets n = 1. Ties between installs also go to the earlier submission, then the id.
        // An empty day takes in all days. The join shows the install's present name, not the one
        // sent with the run.
        const Rows rows = tx.Exec(
            "SELECT b.install_key, i.name, b.id, b.score, b.level FROM (SELECT install_key, id, "
            "score, level, submitted_ms, ROW_NUMBER() OVER (PARTITION BY install_key ORDER BY "
            "score DESC, submitted_ms, id) AS n FROM runs WHERE board = $1 AND (day = $2 OR $2 "
            "= '') AND status = 'verified' AND counted = 1) b JOIN installs i ON i.key = "
            "b.install_key WHERE b.n = 1 ORDER BY b.score DESC, b.submitted_ms, b.id",
            {board, day});
        entries.clear();
        entries.reserve(rows.size());
        for (const Row& r : rows)
            entries.push_back({AsText(r[0]), AsText(r[1]), AsText(r[2]), AsInt(r[3]), AsInt(r[4])});
    });
    return entries;
}

int64_t Store::ForgetInstall(const std::string& installKey) {
    int64_t removed = 0;
    db_->Transaction([&](Tx& tx) {
        tx.Exec("DELETE FROM runs WHERE install_key = $1", {installKey});
        // Read before the next Exec replaces it, so the result counts runs only; 0 can still mean
        // that tickets or the install were deleted.
        removed = tx.Changed();
        tx.Exec("DELETE FROM tickets WHERE install_key = $1", {installKey});
        tx.Exec("DELETE FROM installs WHERE key = $1", {installKey});
    });
    return removed;
}

// The ticket stays used. Removing a counted daily run lets another run of that install and day be
// counted, and a worker still busy with a removed run gets false from Finish.
bool Store::RemoveRun(const std::string& id) {
    bool removed = false;
    db_->Transaction([&](Tx& tx) {
        tx.Exec("DELETE FROM runs WHERE id = $1", {id});
        removed = tx.Changed() == 1;
    });
    return removed;
}

// Blanks the name on the install and on its runs, but the next run AddRun accepts sets the
// install's name again. False means the install is unknown.
bool Store::RemoveName(const std::string& installKey) {
    bool removed = false;
    db_->Transaction([&](Tx& tx) {
        tx.Exec("UPDATE installs SET name = '' WHERE key = $1", {installKey});
        removed = tx.Changed() == 1;
        tx.Exec("UPDATE runs SET name = '' WHERE install_key = $1", {installKey});
    });
    return removed;
}

// Throws if the primary cannot run a transaction; the replica is not tried. On SQLite this takes
// the write lock, so it can wait behind a writer.
void Store::Ping() {
    db_->Transaction([&](Tx& tx) { tx.Exec("SELECT 1"); });
}

}  // namespace server
