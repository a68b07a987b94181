/*
 * Serves the HTTP API and verifies submitted runs, in one process or split by role. A player takes
 * a ticket, tells when the run ended and submits the replay; Submit puts it in the store's queue
 * and answers without waiting for a verdict. Worker threads claim queued runs under a lease, have
 * them replayed and store the outcome, which RunStatus and the boards then show. Handlers and
 * workers share the store, the metrics and the `stopping` flag. Run starts the parts its role asks
 * for, and Stop ends them.
 */
#include "server/Service.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/Version.h"
#include "game/DailyRecord.h"
#include "game/DailySeed.h"
#include "server/Crypto.h"
#include "server/Requests.h"

namespace server {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Wall-clock time since the Unix epoch, comparable across processes and restarts, unlike Clock.
// Use this for times that are stored, and Clock for durations, which a change of the system time
// must not bend.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Today() {
    return DailyChallengeAt(NowMs() / 1000).Date();
}

void LogLine(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cerr << "velkaro-server: " << line << "\n" << std::flush;
}

// Requests by route and status, the queue, verification times, rejections by reason.
class Metrics {
public:
    // `route` has to be a label from RouteOf, not a raw path: each distinct pair stays in the map
    // for the life of the process.
    void Request(const std::string& route, int status) {
        std::lock_guard lock(mutex_);
        ++requests_[{route, status}];
    }
    void Verified(double seconds) {
        std::lock_guard lock(mutex_);
        ++verified_;
        Observe(seconds);
    }
    void Rejected(const std::string& reason, double seconds) {
        std::lock_guard lock(mutex_);
        ++rejections_[reason];
        Observe(seconds);
    }
    // Writes the Prometheus text format. The queue length is a parameter because it comes from the
    // store, and no database call should happen under this lock.
    std::string Text(int64_t queue) {
        std::lock_guard lock(mutex_);
        std::string out;
        out += "# HELP velkaro_requests_total HTTP requests by route and status.\n";
        out += "# TYPE velkaro_requests_total counter\n";
        for (const auto& [key, count] : requests_)
            out += "velkaro_requests_total{route=\"" + key.first + "\",status=\"" +
                   std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
        out += "# HELP velkaro_queue_length Runs waiting for or under verification.\n";
        out += "# TYPE velkaro_queue_length gauge\n";
        out += "velkaro_queue_length " + std::to_string(queue) + "\n";
        out += "# HELP velkaro_runs_verified_total Runs verified by this process.\n";
        out += "# TYPE velkaro_runs_verified_total counter\n";
        out += "velkaro_runs_verified_total " + std::to_string(verified_) + "\n";
        out += "# HELP velkaro_runs_rejected_total Runs rejected by this process, by reason.\n";
        out += "# TYPE velkaro_runs_rejected_total counter\n";
        for (const auto& [reason, count] : rejections_)
            out += "velkaro_runs_rejected_total{reason=\"" + reason + "\"} " +
                   std::to_string(count) + "\n";
        out += "# HELP velkaro_verification_seconds Wall-clock time of a verification.\n";
        out += "# TYPE velkaro_verification_seconds histogram\n";
        // Buckets are kept apart but written as running totals, as Prometheus expects. Times of
        // 0.2, 0.3 and 200 s give 0 for le="0.1", 1 for "0.25", 2 from "0.5" up to "120", and 3
        // for "+Inf".
        uint64_t cumulative = 0;
        for (size_t i = 0; i < kBounds.size(); ++i) {
            cumulative += buckets_[i];
            char bound[32];
            std::snprintf(bound, sizeof bound, "%g", kBounds[i]);
            out += "velkaro_verification_seconds_bucket{le=\"" + std::string(bound) + "\"} " +
                   std::to_string(cumulative) + "\n";
        }
        out += "velkaro_verification_seconds_bucket{le=\"+Inf\"} " + std::to_string(count_) + "\n";
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.6f", sum_);
        out += "velkaro_verification_seconds_sum " + std::string(sum) + "\n";
        out += "velkaro_verification_seconds_count " + std::to_string(count_) + "\n";
        return out;
    }

private:
    static constexpr std::array<double, 10> kBounds = {0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30, 60, 120};
    // Called by Verified and Rejected with mutex_ held; it must not lock again, as std::mutex is
    // not recursive. kBounds must stay ascending, since the search stops at the first bound that
    // fits. A time above 120 s enters no bucket, only the count and the sum.
    void Observe(double seconds) {
        for (size_t i = 0; i < kBounds.size(); ++i)
            if (seconds <= kBounds[i]) {
                ++buckets_[i];
                break;
            }
        ++count_;
        sum_ += seconds;
    }
    std::mutex mutex_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::map<std::string, uint64_t> rejections_;
    std::array<uint64_t, kBounds.size()> buckets_{};
    uint64_t verified_ = 0, count_ = 0;
    double sum_ = 0;
};

// Token buckets by key: `perMinute` a minute, as many at once.
class RateLimiter {
public:
    // Spends one token of `key`, or returns false when less than one is left. A bucket starts full
    // and refills with time, up to perMinute. At 30 a minute, 30 requests pass at once and then
    // one every 2 seconds, since half a token comes back each second. A refused request costs
    // nothing, and a perMinute of 0 refuses every request.
    bool Allow(const std::string& key, int perMinute) {
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (buckets_.size() > 100000) buckets_.clear();  // a flood of addresses: start over
        Bucket& b = buckets_[key];
        // The default time marks a bucket that operator[] has just made.
        if (b.last == Clock::time_point{}) {
            b.tokens = perMinute;
            b.last = now;
        }
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min<double>(perMinute, b.tokens + elapsed * perMinute / 60.0);
        b.last = now;
        if (b.tokens < 1) return false;
        b.tokens -= 1;
        return true;
    }

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last{};
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

// A board as the database last gave it, at most a second old.
struct Ranking {
    // Must run from best to worst: RankOf searches it by score, and Entry takes the rank from the
    // position. BoardCache hands a ranking out as const, so readers need no lock for this.
    std::vector<BoardEntry> entries;
    std::unordered_map<std::string, size_t> byInstall;
    Clock::time_point built;

    // The answer to a read of `limit` entries from `offset`, up to the caller's own entry:
    // {"board":..,"day":..,"entries":[..],"players":..,"you": (keys in the order dump
    // writes them), made once per ranking and page, since a board is read far more often
    // than it changes.
    std::string Head(const std::string& board, const std::string& day, int64_t offset,
                     int64_t limit) const {
        // Held while a page is built too, so other readers of the same page wait for it instead of
        // building it again.
        std::lock_guard lock(pagesMutex);
        auto it = pages.find({offset, limit});
        if (it != pages.end()) return it->second;
        nlohmann::json list = nlohmann::json::array();
        // An offset past the end gives an empty list, not an error. With 120 entries, offset 100
        // and limit 50 give ranks 101 to 120.
        for (int64_t i = offset; i < int64_t(entries.size()) && i < offset + limit; ++i)
            list.push_back(Entry(size_t(i)));
        // Offset and limit come from the caller, so without a cap the map would grow with each new
        // combination asked for.
        if (pages.size() > 256) pages.clear();
        // Board and day are not part of the key, because BoardCache keeps a separate Ranking for
        // each pair of them.
        return pages[{offset, limit}] =
                   "{\"board\":" + nlohmann::json(board).dump() + ",\"day\":" +
                   (day.empty() ? nlohmann::json(nullptr) : nlohmann::json(day)).dump() +
                   ",\"entries\":" + list.dump() +
                   ",\"players\":" + std::to_string(entries.size()) + ",\"you\":";
    }
    nlohmann::json Entry(size_t i) const {
        const BoardEntry& e = entries[i];
        return {{"rank", int64_t(i) + 1},
                {"name", e.name},
                {"score", e.score},
                {"level", e.level},
                {"run", e.run}};
    }

    mutable std::mutex pagesMutex;
    mutable std::map<std::pair<int64_t, int64_t>, std::string> pages;
};

// Keeps a Ranking for each board and day, and stops serving it as fresh once it is a second old.
// mutex_ guards only the map, while each slot has locks of its own, so a slow query for one board
// does not hold up reads of another.
class BoardCache {
public:
    explicit BoardCache(Store& store) : store_(store) {}
    std::shared_ptr<const Ranking> Get(const std::string& board, const std::string& day) {
        const std::string key = board + "/" + day;
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard lock(mutex_);
            // The day can come from a query, so the number of keys needs a cap. Readers that hold
            // a ranking keep it through their shared_ptr.
            if (slots_.size() > 1000) slots_.clear();
            auto& s = slots_[key];
            if (!s) s = std::make_shared<Slot>();
            // This copy keeps the slot and its mutexes alive if the map is emptied meanwhile.
            slot = s;
        }
        {
            std::lock_guard lock(slot->mutex);
            if (slot->ranking && Clock::now() - slot->ranking->built < std::chrono::seconds(1))
                return slot->ranking;
        }
        // One reader refreshes; the others keep the last one meanwhile.
        std::unique_lock refresh(slot->refreshing, std::try_to_lock);
        if (!refresh.owns_lock()) {
            std::lock_guard lock(slot->mutex);
            if (slot->ranking) return slot->ranking;
            refresh.lock();
        }
        auto ranking = std::make_shared<Ranking>();
        ranking->entries = store_.Board(board, day);
        // emplace keeps the first index of an install that appears twice, which is its better
        // entry in a list that runs from best to worst.
        for (size_t i = 0; i < ranking->entries.size(); ++i)
            ranking->byInstall.emplace(ranking->entries[i].installKey, i);
        ranking->built = Clock::now();
        std::lock_guard lock(slot->mutex);
        slot->ranking = ranking;
        return ranking;
    }

    // After a change that must show at once (an install forgotten).
    void Clear() {
        // Dropping whole slots, not just their rankings, also covers a rebuild that began before
        // the change: it publishes into the old slot, while the next Get starts with a new one.
        std::lock_guard lock(mutex_);
        slots_.clear();
    }

private:
    struct Slot {
        std::mutex mutex, refreshing;
        std::shared_ptr<const Ranking> ranking;
    };
    Store& store_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Slot>> slots_;
};

// Makes text fit for HTML content and quoted attributes. Going byte by byte does UTF-8 no harm, as
// no byte of a multi-byte character equals one of these five.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Maps a path to a fixed label for metrics and logs. Ids, keys and board names are replaced and
// unknown paths become "other", so callers cannot make the set of labels grow without end.
std::string RouteOf(const httplib::Request& req) {
    const std::string& p = req.path;
    if (p == "/" || p == "/healthz" || p == "/metrics" || p == "/v1/daily" || p == "/v1/tickets")
        return p;
    if (p == "/v1/runs") return "/v1/runs";
    if (p.rfind("/v1/runs/", 0) == 0)
        return p.size() > 7 && p.substr(p.size() - 7) == "/replay" ? "/v1/runs/{id}/replay"
                                                                   : "/v1/runs/{id}";
    if (p.rfind("/v1/installs/", 0) == 0) return "/v1/installs/{key}";
    if (p.rfind("/v1/boards/", 0) == 0) return "/v1/boards/{board}";
    return "other";
}

void Json(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& message) {
    Json(res, status, {{"error", message}});
}

}  // namespace

struct Service::Impl {
    Impl(Config c, Store& s) : config(std::move(c)), store(s), boards(s) {}

    Config config;
    Store& store;
    Metrics metrics;
    RateLimiter limiter;
    BoardCache boards;
    httplib::Server http;
    std::atomic<bool> stopping{false};
    std::mutex wakeMutex;
    std::condition_variable wake;
    std::vector<std::thread> workers;
    // Given to Claim, Release and Finish to mark which process holds a run. All workers of this
    // process share it.
    std::string owner = RandomHex(8);

    // The address a request is counted under. Proxies append to X-Forwarded-For, so the last entry
    // comes from the nearest one, while earlier entries may be whatever the client sent: "a, b"
    // gives "b". With no proxy in front the whole header is the client's own word, hence the
    // behindProxy switch.
    std::string Address(const httplib::Request& req) const {
        if (config.behindProxy && req.has_header("X-Forwarded-For")) {
            std::string chain = req.get_header_value("X-Forwarded-For");
            const size_t comma = chain.rfind(',');
            std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
            while (!last.empty() && last.front() == ' ') last.erase(0, 1);
            if (!last.empty()) return last;
        }
        return req.remote_addr;
    }

    // Runs a handler; the database being away or full is a clear answer, not a crash.
    void Guard(httplib::Response& res, const std::function<void()>& body) {
        try {
            body();
        } catch (const StoreUnavailable& e) {
            // The cause goes to the log, while the client gets a fixed sentence.
            LogLine(std::string("storage: ") + e.what());
            if (e.full)
                Error(res, 507, "the server's storage is full; nothing was stored, try later");
            else
                Error(res, 503, "the database cannot be reached; nothing was stored, try later");
            res.set_header("Retry-After", "5");
        } catch (const std::exception& e) {
            LogLine(std::string("internal error: ") + e.what());
            Error(res, 500, "internal error");
        }
    }

    // Per address before the body is read; per install once it is known.
    bool Limited(const httplib::Request& req, httplib::Response& res, const std::string& install) {
        const std::string address = Address(req);
        // The prefixes keep the two kinds of key apart in one limiter. A handler that calls this
        // twice spends a token from the address's bucket and then one from the install's, both
        // under the same limit.
        if (install.empty() ? !limiter.Allow("a:" + address, config.postsPerMinute)
                            : !limiter.Allow("i:" + install, config.postsPerMinute)) {
            LogLine("rate limit: " + RouteOf(req) + " from " + address +
                    (install.empty() ? "" : " install " + install));
            Error(res, 429, "too many requests; wait a little");
            res.set_header("Retry-After", "10");
            // The 429 answer is written already, so the caller must return without touching the
            // response.
            return true;
        }
        return false;
    }

    // Must run before the server listens. httplib matches a pattern against the whole path, so a
    // malformed id or key finds no route and does not reach the store.
    void Routes() {
        http.set_payload_max_length(kMaxRequestBytes);
        http.set_keep_alive_max_count(100000);
        http.set_tcp_nodelay(true);  // small answers go out at once, not after 40 ms
        http.set_read_timeout(10, 0);
        http.set_write_timeout(10, 0);
        const int threads = config.httpThreads;
        // An open connection occupies a pool thread in httplib, even between requests, so this
        // number bounds the connections served at once. The server takes ownership of the queue
        // and deletes it.
        http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
        http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            metrics.Request(RouteOf(req), res.status);
        });
        http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            // A missing Origin header reads as an empty string, which would equal an empty
            // webOrigin; the first test keeps these headers off when no origin is configured.
            if (!config.webOrigin.empty() && req.get_header_value("Origin") == config.webOrigin) {
                res.set_header("Access-Control-Allow-Origin", config.webOrigin);
                res.set_header("Vary", "Origin");
            }
            res.set_header("X-Content-Type-Options", "nosniff");
        });
        // Browsers send this preflight before a cross-origin call with a JSON body or an
        // Authorization header. The allowed origin itself is added by the post-routing handler
        // above.
        http.Options(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            res.status = 204;
            if (!config.webOrigin.empty() && req.get_header_value("Origin") == config.webOrigin) {
                res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
                res.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
                res.set_header("Access-Control-Max-Age", "600");
            }
        });

        http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
            Guard(res, [&] {
                // The health check covers the store as well: an exception from Ping becomes a 503,
                // 507 or 500 in Guard.
                store.Ping();
                res.set_content("ok\n", "text/plain");
            });
        });
        http.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
            Guard(res, [&] {
                res.set_content(metrics.Text(store.QueueLength()), "text/plain; version=0.0.4");
            });
        });
        http.Get("/v1/daily", [](const httplib::Request&, httplib::Response& res) {
            const DailyChallenge day = DailyChallengeAt(NowMs() / 1000);
            Json(res, 200,
                 {{"date", day.Date()},
                  {"seed", day.seed},
                  {"mode", "hardcore"},
                  {"version", app::Version()}});
        });
        http.Post("/v1/tickets", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { Ticket(req, res); });
        });
        http.Post(R"(/v1/tickets/([0-9a-f]{32})/end)",
                  [this](const httplib::Request& req, httplib::Response& res) {
                      Guard(res, [&] { End(req.matches[1], req, res); });
                  });
        http.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { Submit(req, res); });
        });
        http.Get(R"(/v1/runs/([0-9a-f]{32}))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     Guard(res, [&] { RunStatus(req.matches[1], res); });
                 });
        http.Get(R"(/v1/runs/([0-9a-f]{32})/replay)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     Guard(res, [&] {
                         const std::string id = req.matches[1];
                         auto replay = store.Replay(id);
                         if (!replay) return Error(res, 404, "no verified run has this id");
                         res.set_header("Content-Disposition",
                                        "attachment; filename=\"velkaro-" + id + ".replay\"");
                         res.set_content(*replay, "text/plain; charset=utf-8");
                     });
                 });
        http.Delete(R"(/v1/installs/([0-9a-f]{32}))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        Guard(res, [&] { Forget(req, res); });
                    });
        http.Get(R"(/v1/boards/([a-z]+))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     Guard(res, [&] { BoardJson(req, res); });
                 });
        http.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { BoardPage(req, res); });
        });
    }

    // Hands out the ticket a run needs. The address limit comes before parsing, the install limit
    // once the key is known, and then the day's count. The ticket fixes board, day and start time,
    // and Submit copies them from it, so a player cannot choose them afterwards.
    void Ticket(const httplib::Request& req, httplib::Response& res) {
        if (Limited(req, res, "")) return;
        TicketRequest ticket;
        if (std::string bad = ParseTicketRequest(req.body, ticket); !bad.empty())
            return Error(res, 400, bad);
        const std::string key = InstallKey(ticket.install);
        if (Limited(req, res, key)) return;
        // One reading of the clock serves the count, the ticket's day and its time, so midnight
        // cannot fall between them.
        const int64_t now = NowMs();
        const DailyChallenge today = DailyChallengeAt(now / 1000);
        // Counts tickets, not finished runs: an abandoned run uses up one of the day's as well.
        if (store.TicketsOn(key, today.Date()) >= config.runsPerDay) {
            LogLine("daily count: install " + key + " has taken its " +
                    std::to_string(config.runsPerDay) + " tickets for " + today.Date());
            return Error(res, 429, "this install has played its runs for today");
        }
        TicketRecord record{
            RandomHex(16), key, BoardName(ticket.board), today.Date(), now, false, 0, ""};
        store.AddTicket(record);
        json body = {{"ticket", record.id},
                     {"time", now},
                     {"board", record.board},
                     {"day", record.day},
                     {"install_key", key}};
        // Only a daily run has to use a given seed; Verify later expects the seed of the ticket's
        // day.
        if (ticket.board == Board::Daily) body["seed"] = today.seed;
        Json(res, 200, body);
    }

    // The game tells the moment its run ended, before it sends the run (which may wait).
    void End(const std::string& ticket, const httplib::Request& req, httplib::Response& res) {
        if (Limited(req, res, "")) return;
        EndRequest end;
        if (std::string bad = ParseEndRequest(req.body, end); !bad.empty())
            return Error(res, 400, bad);
        const std::string key = InstallKey(end.install);
        if (Limited(req, res, key)) return;
        // An unknown ticket passes this point; EndTicket answers for it below, together with the
        // other refusals.
        const auto known = store.Ticket(ticket);
        // The end is the moment this request is handled, by the server's clock; the client states
        // no time of its own.
        const int64_t now = NowMs();
        if (known && now - known->issuedMs > kTicketLifeMs)
            return Error(res, 400, "the ticket has expired (tickets last 12 hours)");
        switch (store.EndTicket(ticket, key, end.digest, now)) {
            case Store::Ended::Recorded:
                return Json(res, 200, {{"ended", now}});
            case Store::Ended::Again:
                return Json(res, 200, {{"ended", store.Ticket(ticket)->endedMs}, {"again", true}});
            case Store::Ended::NoTicket:
                return Error(res, 400, "the ticket is not known here");
            case Store::Ended::TicketOfOther:
                return Error(res, 403, "the ticket belongs to another install");
            case Store::Ended::TicketUsed:
                return Error(res, 409, "the ticket's run has been sent already");
            case Store::Ended::OtherDigest:
                return Error(res, 409, "the ticket's run ended already with another replay");
        }
    }

    // Takes a replay into the queue and answers 202 before it is verified; the client asks
    // /v1/runs/{id} for the outcome. The ticket is read here for its age and the fields copied
    // from it. Whether it is used, whose it is and whether the replay is known already comes from
    // the one answer of AddRun.
    void Submit(const httplib::Request& req, httplib::Response& res) {
        if (Limited(req, res, "")) return;
        RunRequest run;
        if (std::string bad = ParseRunRequest(req.body, run); !bad.empty()) {
            if (bad.rfind("name refused", 0) == 0) LogLine(bad + " (from " + Address(req) + ")");
            return Error(res, 400, bad);
        }
        const std::string key = InstallKey(run.install);
        if (Limited(req, res, key)) return;
        const auto ticket = store.Ticket(run.ticket);
        if (!ticket) return Error(res, 400, "the ticket is not known here");
        const int64_t now = NowMs();
        if (now - ticket->issuedMs > kTicketLifeMs)
            return Error(res, 400, "the ticket has expired (tickets last 12 hours)");
        RunRecord record;
        // Has to come out as 32 lowercase hex digits, or the run routes would not match it.
        record.id = RandomHex(16);
        record.installKey = key;
        record.name = run.name;
        record.board = ticket->board;
        record.day = ticket->day;
        record.issuedMs = ticket->issuedMs;
        record.submittedMs = now;
        // Its told end counts only for the replay that ended then.
        if (ticket->endedMs != 0 && ticket->endedDigest == Sha256Hex(run.replay))
            record.endedMs = ticket->endedMs;
        std::string id;
        // Two digests are in play. The told end was matched on the exact bytes above, whereas
        // ReplayDigest ignores comments and spacing, so a copy that differs only in those has the
        // same digest.
        switch (store.AddRun(record, run.ticket, run.replay, ReplayDigest(run.replay), id)) {
            case Store::Submitted::Accepted:
                // Reaches a worker of this process only; workers elsewhere find the run by
                // polling.
                wake.notify_one();
                return Json(res, 202, {{"run", id}});
            case Store::Submitted::Duplicate:
                return Json(res, 202, {{"run", id}, {"duplicate", true}});
            case Store::Submitted::TakenByOther:
                return Error(res, 409, "this replay was submitted by another player");
            case Store::Submitted::NoTicket:
                return Error(res, 400, "the ticket is not known here");
            case Store::Submitted::TicketUsed:
                return Error(res, 409, "the ticket has been used by another run");
            case Store::Submitted::TicketOfOther:
                return Error(res, 403, "the ticket belongs to another install");
        }
    }

    // Binary search for the first entry whose score is not above `score`, which needs entries
    // sorted from best to worst. For scores 900, 700, 700, 500 and a score of 700, lo ends at 1
    // and the rank is 2, so equal scores share a rank. The run itself need not be listed yet, as
    // the ranking may be slightly older than the run's verdict.
    static int64_t RankOf(const Ranking& ranking, int64_t score) {
        // Players with a better best score, plus one.
        size_t lo = 0, hi = ranking.entries.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (ranking.entries[mid].score > score)
                lo = mid + 1;
            else
                hi = mid;
        }
        return int64_t(lo) + 1;
    }

    void RunStatus(const std::string& id, httplib::Response& res) {
        const auto run = store.Run(id);
        if (!run) return Error(res, 404, "no run has this id");
        json body = {
            {"run", run->id}, {"board", run->board}, {"day", run->day}, {"name", run->name}};
        if (run->status == "verified") {
            body["status"] = "verified";
            body["score"] = run->score;
            body["level"] = run->level;
            // A hardcore run carries its ticket's day too, but is ranked on the all-time board, so
            // its day is left out here.
            const auto ranking = boards.Get(run->board, run->board == "daily" ? run->day : "");
            if (run->counted) {
                body["rank"] = RankOf(*ranking, run->score);
            } else {
                // Verified but kept off the boards (its end was not told in time).
                body["unranked"] = run->reason;
                body["detail"] = run->detail;
            }
        } else if (run->status == "rejected") {
            body["status"] = "rejected";
            body["reason"] = run->reason;
            body["detail"] = run->detail;
        } else {
            // Any status other than the two final ones reads as pending to the client.
            body["status"] = "pending";
        }
        Json(res, 200, body);
    }

    void Forget(const httplib::Request& req, httplib::Response& res) {
        const std::string key = req.matches[1];
        std::string auth = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        // A header without the prefix gives an empty secret, which IsInstallSecret refuses for its
        // length.
        std::string secret = auth.rfind(prefix, 0) == 0 ? auth.substr(prefix.size()) : "";
        if (!IsInstallSecret(secret) || InstallKey(secret) != key)
            return Error(res, 403, "the install's secret is needed (Authorization: Bearer ...)");
        if (Limited(req, res, "") || Limited(req, res, key)) return;
        const int64_t removed = store.ForgetInstall(key);
        // Otherwise a cached board could go on showing the forgotten install until its next
        // rebuild.
        boards.Clear();
        LogLine("install " + key + " forgotten (" + std::to_string(removed) + " runs)");
        Json(res, 200, {{"forgotten", key}, {"runs", removed}});
    }

    struct BoardQuery {
        std::string board, day;
        int64_t limit = 50, offset = 0;
        std::string install;
    };

    // "" or what is wrong with the query.
    static std::string ReadBoardQuery(const httplib::Request& req, const std::string& board,
                                      BoardQuery& q) {
        if (!BoardFromName(board)) return "no board is called that (hardcore, daily)";
        q.board = board;
        q.day = req.get_param_value("day");
        // The daily board needs a day and defaults to today's; for hardcore an empty day means all
        // time.
        if (q.day.empty() && board == "daily") q.day = Today();
        if (!q.day.empty() && !DailyChallengeOn(q.day)) return "'day' must be a date, YYYY-MM-DD";
        if (req.has_param("limit")) {
            auto v = QueryNumber(req.get_param_value("limit"), 100);
            if (!v || *v < 1) return "'limit' must be 1 to 100";
            q.limit = *v;
        }
        if (req.has_param("offset")) {
            auto v = QueryNumber(req.get_param_value("offset"), 10000000);
            if (!v) return "'offset' must be 0 to 10000000";
            q.offset = *v;
        }
        // This is the install's key, not its secret: it is looked up in byInstall.
        q.install = req.get_param_value("install");
        return "";
    }

    void BoardJson(const httplib::Request& req, httplib::Response& res) {
        BoardQuery q;
        if (std::string bad = ReadBoardQuery(req, req.matches[1], q); !bad.empty())
            return Error(res, 400, bad);
        const auto ranking = boards.Get(q.board, q.day);
        // Head stops right after "you":, the one part that differs by caller, so the text before
        // it can be shared. The caller's entry is added here even when it lies outside the page,
        // and is null without an install or for one not on the board.
        std::string body = ranking->Head(q.board, q.day, q.offset, q.limit);
        const auto you =
            q.install.empty() ? ranking->byInstall.end() : ranking->byInstall.find(q.install);
        body +=
            you == ranking->byInstall.end() ? "null}" : ranking->Entry(you->second).dump() + "}";
        res.status = 200;
        res.set_content(std::move(body), "application/json");
    }

    void BoardPage(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.has_param("board") ? req.get_param_value("board") : "daily";
        BoardQuery q;
        if (std::string bad = ReadBoardQuery(req, board, q); !bad.empty()) {
            res.status = 400;
            res.set_content("<!DOCTYPE html><meta charset=\"utf-8\"><title>VELKARO</title><p>" +
                                HtmlEscape(bad) + "</p>",
                            "text/html; charset=utf-8");
            return;
        }
        // The page shows the top 100 whatever limit was asked for, though a malformed limit has
        // been refused above all the same.
        q.limit = 100;
        const auto ranking = boards.Get(q.board, q.day);
        const std::string today = Today();
        std::string html =
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>VELKARO scores</title><style>body{font-family:sans-serif;background:#0b0d1a;"
            "color:#e8ecff;max-width:40em;margin:auto;padding:1em}a{color:#8fc6ff}"
            "table{border-collapse:collapse;width:100%}td,th{padding:.3em;text-align:left;"
            "border-bottom:1px solid #2a2f4a}td.n{text-align:right}</style></head><body>\n"
            "<h1>VELKARO</h1>\n<p><a href=\"/?board=daily&amp;day=" +
            today + "\">Daily challenge " + today +
            "</a> &middot; <a href=\"/?board=hardcore\">Hardcore, all time</a></p>\n<h2>";
        html += q.board == "daily" ? "Daily challenge " + HtmlEscape(q.day)
                                   : std::string("Hardcore") +
                                         (q.day.empty() ? ", all time" : ", " + HtmlEscape(q.day));
        html +=
            "</h2>\n<table><tr><th>#</th><th>Name</th><th>Score</th><th>Level</th><th>Replay"
            "</th></tr>\n";
        for (size_t i = 0; i < ranking->entries.size() && i < size_t(q.limit); ++i) {
            const BoardEntry& e = ranking->entries[i];
            // Names are the players' own text and must pass through HtmlEscape. CheckName lets no
            // empty name in, so an empty one here has been blanked since.
            html += "<tr><td class=\"n\">" + std::to_string(i + 1) + "</td><td>" +
                    (e.name.empty() ? std::string("<i>(name removed)</i>") : HtmlEscape(e.name)) +
                    "</td><td class=\"n\">" + std::to_string(e.score) + "</td><td class=\"n\">" +
                    std::to_string(e.level) + "</td><td><a href=\"/v1/runs/" + HtmlEscape(e.run) +
                    "/replay\">replay</a></td></tr>\n";
        }
        if (ranking->entries.empty()) html += "<tr><td colspan=\"5\">No runs yet.</td></tr>\n";
        html +=
            "</table>\n<p>Every score here was replayed by the game itself on the server. "
            "Watch a replay with <code>velkaro --replay FILE</code>.</p>\n</body></html>\n";
        res.set_content(html, "text/html; charset=utf-8");
    }

    // ---- Verification ----

    void WorkerLoop() {
        // Each turn claims a run and verifies it, or waits. Exceptions are caught inside the loop,
        // since one that escaped a thread would end the process.
        while (!stopping) {
            std::optional<Job> job;
            try {
                const int64_t now = NowMs();
                // The lease outlasts the wall-clock limit by 5 seconds, so a limit of 60 gives
                // 65000 ms. The margin is there to store the verdict before another worker may
                // claim the run.
                const int64_t lease = int64_t((config.limits.wallSeconds + 5) * 1000);
                job = store.Claim(owner, now, now + lease);
            } catch (const std::exception& e) {
                LogLine(std::string("worker: cannot take a run: ") + e.what());
            }
            if (!job) {
                // Waits at most 250 ms and needs no condition: a run may be queued by another
                // process, whose notify does not reach this one, and a notify sent just before the
                // wait costs no more than that delay. It also paces the retries after a failed
                // Claim.
                std::unique_lock lock(wakeMutex);
                wake.wait_for(lock, std::chrono::milliseconds(250));
                continue;
            }
            try {
                Verify(*job);
            } catch (const std::exception& e) {
                // The database went away mid-way: the lease runs out and the run is taken again.
                LogLine("worker: run " + job->id + " left for later: " + e.what());
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
    }

    // Turns a claimed run into a stored verdict. The replay first has to pass VerifyInWorker, then
    // its game time has to fit the time that went by on the server's clock. A retry gives the run
    // back unjudged, and an exception leaves it to its lease.
    void Verify(const Job& job) {
        Store::Result result;
        const auto started = Clock::now();
        // A run whose verification keeps being cut off must not occupy workers for ever: attempts
        // up to 3 are played, a fourth is refused unplayed.
        if (job.attempts > kMaxAttempts) {
            result.refusal = {"worker", "its verification was stopped " +
                                            std::to_string(kMaxAttempts) + " times"};
        } else {
            Expectation expected;
            expected.board = job.board == "daily" ? Board::Daily : Board::Hardcore;
            expected.version = app::Version();
            // Seed and day come from the ticket's day, not from today, since a run may be verified
            // after midnight.
            if (expected.board == Board::Daily)
                if (auto day = DailyChallengeOn(job.day)) {
                    expected.seed = day->seed;
                    expected.day = DailyRecord::DayOfDate(job.day);
                }
            VerifyLimits limits = config.limits;
            // The verification gets the stop flag because Run joins the workers and would
            // otherwise have to wait for it to run its course.
            limits.cancel = &stopping;
            const VerifyOutcome outcome =
                VerifyInWorker(config.program, job.replay, expected, limits);
            if (outcome.kind == VerifyOutcome::Kind::Retry) {
                LogLine("worker: run " + job.id + " given back: " + outcome.refusal.detail);
                store.Release(job, owner);
                return;
            }
            result.verified = outcome.kind == VerifyOutcome::Kind::Verified;
            result.refusal = outcome.refusal;
            result.score = outcome.score;
            result.level = outcome.level;
            result.gameMs = int64_t(outcome.gameSeconds * 1000);
            if (result.verified) {
                // Both spans count seconds from the issue of the ticket: issued at 1000000 ms,
                // ended at 1600000 and submitted at 1900000 give 600 and 900. An endedMs of 0
                // means that no end was told, which is passed on as nullopt.
                const std::optional<double> ended =
                    job.endedMs != 0 ? std::optional(double(job.endedMs - job.issuedMs) / 1000.0)
                                     : std::nullopt;
                const ClockVerdict clock =
                    JudgeClock(outcome.gameSeconds, ended,
                               double(job.submittedMs - job.issuedMs) / 1000.0, config.clockSlack);
                // Refused overturns the verification, Late keeps it but takes the run off the
                // boards, and Ranked changes neither. The first two put the clock's reason in
                // `refusal`.
                result.verified = clock.kind != ClockVerdict::Kind::Refused;
                result.unranked = clock.kind == ClockVerdict::Kind::Late;
                if (clock.kind != ClockVerdict::Kind::Ranked) result.refusal = clock.refusal;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        result.verifyMs = int64_t(seconds * 1000);
        std::string reason;
        // False means that this worker no longer holds the run, as when its lease ran out. Its
        // result is then dropped and left out of the metrics, so the run is not counted twice.
        if (!store.Finish(job, owner, result, NowMs(), reason)) {
            LogLine("worker: run " + job.id + " was taken by another worker meanwhile");
            return;
        }
        // The reason is the one Finish gave, not result.refusal; an empty one counts as verified.
        if (reason.empty()) {
            metrics.Verified(seconds);
        } else {
            metrics.Rejected(reason, seconds);
            LogLine("run " + job.id + " rejected: " + reason);
        }
    }

    static constexpr int kMaxAttempts = 3;
    // 12 * 3600 * 1000 = 43200000 ms from the issue of a ticket. The messages in End and Submit
    // spell out the 12 hours and must change with it.
    static constexpr int64_t kTicketLifeMs = 12ll * 3600 * 1000;
};

Service::Service(Config config, Store& store)
    : impl_(std::make_unique<Impl>(std::move(config), store)) {}

Service::~Service() {
    // Run joins its workers itself; this covers a Run left by an exception, as destroying a
    // joinable std::thread ends the process.
    Stop();
    for (auto& t : impl_->workers)
        if (t.joinable()) t.join();
}

// Blocks until Stop is called, and returns false only when the port cannot be bound. The Api role
// starts no workers, the Worker role no HTTP server, and any other role starts both.
bool Service::Run() {
    Impl& s = *impl_;
    if (s.config.role != Config::Role::Api) {
        for (int i = 0; i < std::max(1, s.config.workers); ++i)
            s.workers.emplace_back([&s] { s.WorkerLoop(); });
        LogLine("verifying runs from the queue, " + std::to_string(s.workers.size()) + " at once");
    }
    bool ok = true;
    if (s.config.role != Config::Role::Worker) {
        s.Routes();
        const int port =
            s.config.port == 0
                ? s.http.bind_to_any_port(s.config.host)
                : (s.http.bind_to_port(s.config.host, s.config.port) ? s.config.port : -1);
        if (port < 0) {
            LogLine("cannot listen on " + s.config.host + ":" + std::to_string(s.config.port));
            ok = false;
        } else {
            // Stored before listening starts, since with a configured port of 0 the system has
            // picked the number.
            port_ = port;
            LogLine("listening on http://" + s.config.host + ":" + std::to_string(port));
            if (!s.stopping) s.http.listen_after_bind();
        }
    }
    // A process that cannot listen should not live on with its workers alone: the flag lets the
    // wait below pass and ends their loops.
    if (!ok) s.stopping = true;
    {
        // Without an HTTP server this wait is what keeps Run going; once Stop has ended the
        // listening it passes at once.
        std::unique_lock lock(s.wakeMutex);
        s.wake.wait(lock, [&] { return s.stopping.load(); });
    }
    for (auto& t : s.workers)
        if (t.joinable()) t.join();
    s.workers.clear();
    return ok;
}

void Service::Stop() {
    Impl& s = *impl_;
    {
        // Set under the lock so that Run cannot find the flag false, then miss the notify before
        // it sleeps.
        std::lock_guard lock(s.wakeMutex);
        s.stopping = true;
    }
    // Makes listen_after_bind return in Run; the notify after it is for the threads that wait on
    // `wake`.
    s.http.stop();
    s.wake.notify_all();
}

}  // namespace server
