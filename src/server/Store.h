#pragma once
// The service's data: installs and their names, run tickets, runs (the job queue too),
// one schema for SQLite and PostgreSQL with numbered migrations, every query prepared.
//
// A run goes pending -> running (a worker holds it under a lease) -> verified | rejected.
// A worker that dies leaves its lease to run out, and the run is taken again; a result is
// written only by the worker that holds the lease, once, so a run is never counted twice.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Checks.h"
#include "server/Db.h"

namespace server {

struct TicketRecord {
    std::string id, installKey, board, day;
    int64_t issuedMs = 0;
    bool used = false;
    // When its run's end was told (0: not told), and the digest of the replay as it ended.
    int64_t endedMs = 0;
    std::string endedDigest;
};

struct RunRecord {
    std::string id, installKey, name, board, day, status, reason, detail;
    int64_t score = 0, level = 0, issuedMs = 0, submittedMs = 0, attempts = 0, gameMs = 0;
    int64_t endedMs = 0;  // when its end was told, for this very replay (0: not told)
    bool counted = false;
};

struct BoardEntry {
    std::string installKey, name, run;
    int64_t score = 0, level = 0;
};

struct Job {
    std::string id, replay, board, day, installKey;
    int64_t issuedMs = 0, submittedMs = 0, attempts = 0, endedMs = 0;
};

class Store {
public:
    explicit Store(std::unique_ptr<Db> db);
    // The boards read from `replica` (a PostgreSQL read replica) instead; runs, tickets
    // and the queue stay on the primary.
    void ReadBoardsFrom(std::unique_ptr<Db> replica);
    // Brings the schema up to the newest migration; returns the version it is at.
    int Migrate();
    static int SchemaVersion();
    Db::Dialect GetDialect() const { return db_->GetDialect(); }

    int64_t TicketsOn(const std::string& installKey, const std::string& day);
    void AddTicket(const TicketRecord& ticket);
    std::optional<TicketRecord> Ticket(const std::string& id);
    enum class Ended { Recorded, Again, NoTicket, TicketOfOther, TicketUsed, OtherDigest };
    // Keeps the moment a ticket's run ended, once: told again with the same digest is
    // Again (a retry whose answer was lost), with another OtherDigest.
    Ended EndTicket(const std::string& id, const std::string& installKey, const std::string& digest,
                    int64_t nowMs);

    enum class Submitted { Accepted, Duplicate, TakenByOther, NoTicket, TicketUsed, TicketOfOther };
    // Stores a run as pending and marks its ticket used, in one transaction; a replay
    // already stored (by its digest) is not stored again: Duplicate with its run id for
    // the same install, TakenByOther for another.
    Submitted AddRun(const RunRecord& run, const std::string& ticket, const std::string& replay,
                     const std::string& digest, std::string& runId);
    std::optional<RunRecord> Run(const std::string& id);
    std::optional<std::string> Replay(const std::string& id);  // verified runs only

    // The oldest run waiting (or whose lease ran out), now held by `owner` until
    // `leaseUntilMs`.
    std::optional<Job> Claim(const std::string& owner, int64_t nowMs, int64_t leaseUntilMs);
    // The result of a held run; false when the lease was lost (another worker has it).
    struct Result {
        bool verified = false;
        // Verified but kept off the boards; `refusal` says why.
        bool unranked = false;
        Refusal refusal;
        int64_t score = 0, level = 0, gameMs = 0, verifyMs = 0;
    };
    bool Finish(const Job& job, const std::string& owner, const Result& result, int64_t nowMs,
                std::string& finalReason);
    // Gives a held run back to the queue (its worker was killed from outside).
    void Release(const Job& job, const std::string& owner);
    int64_t QueueLength();

    // Best verified, counted run per install, best first; `day` empty: every day.
    std::vector<BoardEntry> Board(const std::string& board, const std::string& day);

    // Forgets an install: its runs, tickets and name. Returns the runs removed.
    int64_t ForgetInstall(const std::string& installKey);
    bool RemoveRun(const std::string& id);
    bool RemoveName(const std::string& installKey);
    void Ping();

private:
    std::unique_ptr<Db> db_, boards_;
};

}  // namespace server
