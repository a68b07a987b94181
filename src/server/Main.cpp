// velkaro-server: the score service that verifies every run by replaying it.
//
//     velkaro-server --data DIR [--listen HOST:PORT] [--role api|worker|all] ...
//     velkaro-server admin (--data DIR | --database URL) remove-run ID | remove-name KEY
//     velkaro-server verify --board hardcore|daily [--seed N] [--day D]   (the service's own
//     worker)
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "app/Version.h"
#include "server/Requests.h"
#include "server/Service.h"

namespace {

using server::Config;

constexpr const char* kUsage =
    "usage: velkaro-server --data DIR | --database postgresql://...\n"
    "  --board-database URL      a read replica of --database for the boards\n"
    "  --listen HOST:PORT        where the API listens (default 127.0.0.1:8018)\n"
    "  --role api|worker|all     serve the API, verify runs, or both (default all)\n"
    "  --workers N               runs verified at once (default: half the cores)\n"
    "  --http-threads N          connections served at once (default 256)\n"
    "  --web-origin ORIGIN       the web page's origin that CORS lets call the API\n"
    "  --behind-proxy            the client's address is the last X-Forwarded-For entry\n"
    "  --verify-cpu-seconds N    CPU time a verification may take (default 120)\n"
    "  --verify-memory-mb N      address space of a verification (default 2048)\n"
    "  --verify-timeout S        wall-clock time of a verification (default 300)\n"
    "  --posts-per-minute N      tickets and runs per address and install (default 60)\n"
    "  --runs-per-day N          tickets per install and UTC day (default 500)\n"
    "  --clock-slack SECONDS     game time a run may fall short of the clock, beyond 5 %\n"
    "                            (default 10)\n"
    "velkaro-server admin (--data DIR | --database URL) remove-run RUN | remove-name INSTALL_KEY\n";

// The whole text must be a decimal integer from min to max, both included: empty text, "12x" and "
// 5" fail. A number out of bounds has already been written to out, so out counts only when the
// result is true.
bool Number(const std::string& text, int64_t& out, int64_t min, int64_t max) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// Returns 2, the exit code for a wrong command line, so that a caller can pass it straight on;
// failures at run time give 1.
int Bad(const std::string& message) {
    std::cerr << "velkaro-server: " << message << "\n" << kUsage;
    return 2;
}

std::string SelfPath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// An empty database setting selects SQLite, so the callers first make sure that exactly one of
// data and database is set. Migrate runs before the store is handed out, and a failure to open
// passes to the caller as an exception.
std::unique_ptr<server::Store> OpenStore(const Config& config) {
    std::unique_ptr<server::Db> db = config.database.empty()
                                         ? server::OpenSqlite(config.data)
                                         : server::OpenPostgres(config.database);
    auto store = std::make_unique<server::Store>(std::move(db));
    store->Migrate();
    if (!config.boardDatabase.empty())
        store->ReadBoardsFrom(server::OpenPostgres(config.boardDatabase));
    return store;
}

// Arguments come in pairs of option and value. An unknown option or a bad value ends with 2 and no
// message; the expected version is this program's own.
int VerifyMode(const std::vector<std::string>& args) {
    server::Expectation expected;
    expected.version = app::Version();
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--board") {
            auto board = server::BoardFromName(args[i + 1]);
            if (!board) return 2;
            expected.board = *board;
        } else if (args[i] == "--seed") {
            int64_t seed = 0;
            if (!Number(args[i + 1], seed, 0, INT64_MAX)) return 2;
            expected.seed = uint64_t(seed);
        } else if (args[i] == "--day") {
            int64_t day = 0;
            if (!Number(args[i + 1], day, 0, 3'000'000)) return 2;
            expected.day = day;
        } else {
            return 2;
        }
    }
    return server::VerifyWorkerMain(expected);
}

int AdminMode(std::vector<std::string> args) {
    Config config;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--data" || args[i] == "--database") && i + 1 < args.size()) {
            // The field is picked before the index moves on to the value. Anything else, including
            // an option left without a value, goes to rest, so the options may stand before,
            // between or after the command and its id.
            std::string& field = args[i] == "--data" ? config.data : config.database;
            field = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    if (config.data.empty() == config.database.empty())
        return Bad("admin needs --data DIR or --database URL");
    if (rest.size() != 2) return Bad("admin: expected remove-run RUN or remove-name INSTALL_KEY");
    if (rest[0] != "remove-run" && rest[0] != "remove-name")
        return Bad("admin: unknown command '" + rest[0] + "'");
    // Checked before the store is opened, so a malformed id costs no database access or migration.
    if (!server::IsId(rest[1]))
        return Bad("admin: '" + rest[1] + "' is not a run id or install key");
    try {
        auto store = OpenStore(config);
        if (rest[0] == "remove-run") {
            if (!store->RemoveRun(rest[1])) {
                std::cerr << "velkaro-server: no run " << rest[1] << "\n";
                return 1;
            }
            std::cout << "removed run " << rest[1] << "\n";
        } else {
            if (!store->RemoveName(rest[1])) {
                std::cerr << "velkaro-server: no install " << rest[1] << "\n";
                return 1;
            }
            std::cout << "removed the name of install " << rest[1] << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "velkaro-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The mode word counts only as the first argument and is cut off before the rest is passed on.
    // Both modes return before main blocks any signal or builds the service.
    if (!args.empty() && args[0] == "verify") return VerifyMode({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "admin") return AdminMode({args.begin() + 1, args.end()});

    Config config;
    // hardware_concurrency may return 0 when the count is unknown; 0 and 1 both halve to 0, which
    // max lifts to 1, while 12 cores give 6. A --workers option below overrides it.
    config.workers = int(std::max(1u, std::thread::hardware_concurrency() / 2));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "velkaro-server " << app::Version() << "\n";
            return 0;
        }
        if (a == "--behind-proxy") {
            config.behindProxy = true;
            continue;
        }
        // Options without a value have been dealt with above, so each one from here takes the next
        // argument as it stands, even if it begins with dashes: --data --role names a directory
        // called --role.
        if (i + 1 >= args.size()) return Bad("option " + a + " needs a value");
        const std::string& v = args[++i];
        int64_t n = 0;
        if (a == "--data") {
            config.data = v;
        } else if (a == "--database") {
            config.database = v;
        } else if (a == "--board-database") {
            config.boardDatabase = v;
        } else if (a == "--listen") {
            // The last colon splits the text, so a host may hold colons itself: ::1:8018 gives
            // host ::1 and port 8018. An empty host or port is rejected.
            const size_t colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !Number(v.substr(colon + 1), n, 0, 65535))
                return Bad("--listen: expected HOST:PORT, got '" + v + "'");
            config.host = v.substr(0, colon);
            config.port = int(n);
        } else if (a == "--role") {
            static const std::map<std::string, Config::Role> kRoles = {
                {"api", Config::Role::Api},
                {"worker", Config::Role::Worker},
                {"all", Config::Role::All}};
            auto it = kRoles.find(v);
            if (it == kRoles.end()) return Bad("--role: expected api, worker or all");
            config.role = it->second;
        } else if (a == "--workers" && Number(v, n, 1, 256)) {
            // The range check is part of the condition, here and in the number options below: a
            // known option with a bad value matches no branch and ends in the last else, which
            // names both. --workers 0 is reported that way.
            config.workers = int(n);
        } else if (a == "--http-threads" && Number(v, n, 1, 4096)) {
            config.httpThreads = int(n);
        } else if (a == "--web-origin") {
            config.webOrigin = v;
        } else if (a == "--verify-cpu-seconds" && Number(v, n, 1, 3600)) {
            config.limits.cpuSeconds = int(n);
        } else if (a == "--verify-memory-mb" && Number(v, n, 64, 65536)) {
            config.limits.memoryBytes = uint64_t(n) << 20;
        } else if (a == "--verify-timeout" && Number(v, n, 1, 7200)) {
            config.limits.wallSeconds = double(n);
        } else if (a == "--posts-per-minute" && Number(v, n, 1, 1000000)) {
            config.postsPerMinute = int(n);
        } else if (a == "--runs-per-day" && Number(v, n, 1, 1000000)) {
            config.runsPerDay = int(n);
        } else if (a == "--clock-slack" && Number(v, n, 0, 3600)) {
            config.clockSlack = double(n);
        } else {
            return Bad("bad option or value: " + a + " " + v);
        }
    }
    if (config.data.empty() == config.database.empty())
        return Bad("give --data DIR (SQLite) or --database URL (PostgreSQL), one of them");
    if (!config.boardDatabase.empty() && config.database.empty())
        return Bad("--board-database is a read replica of a PostgreSQL --database");
    config.program = SelfPath();
    if (config.program.empty()) return Bad("cannot find this program's own path");

    // SIGTERM and SIGINT stop the service; only the thread below takes them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    // New threads inherit this mask, so it must be set before the service or any thread exists;
    // otherwise a signal could reach a thread that does not block it and end the process at once.
    // A signal that comes while the database opens stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // A client that hangs up in the middle of an answer then makes the write fail with an error
    // instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<server::Store> store;
    try {
        store = OpenStore(config);
    } catch (const std::exception& e) {
        std::cerr << "velkaro-server: cannot open the database: " << e.what() << "\n";
        return 1;
    }
    server::Service service(config, *store);
    std::thread signals([&service, stops] {
        int signal = 0;
        // This thread inherited the mask from main, as sigwait needs the signals blocked where it
        // waits. Stop is called from ordinary thread code rather than a signal handler, so it is
        // not limited to what a handler may call.
        sigwait(&stops, &signal);
        std::cerr << "velkaro-server: " << (signal == SIGTERM ? "SIGTERM" : "SIGINT")
                  << ": stopping\n";
        service.Stop();
    });
    signals.detach();
    return service.Run() ? 0 : 1;
}
