#pragma once
// The score service under test: velkaro-server started as a program of its own on a
// loopback port, on SQLite in a scratch folder or on a fresh database of the test run's
// PostgreSQL cluster (tests/server/postgres-cluster, started by CTest around these
// tests); replays made by the real game headless; an HTTP client.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace test {

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend backend);

// A scratch folder, removed at the end.
class Scratch {
public:
    Scratch();
    ~Scratch();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A replay of the real game: `menuSeconds` in the main menu, then New Game, Hardcore (or
// `mode`), then `playSeconds` of a finger moving the ship about, then the end. Made once
// per test program for each set of arguments.
// `extra`: one more option for the game.
std::string MakeReplay(uint64_t seed, double menuSeconds, double playSeconds,
                       const std::string& mode = "hardcore", const std::string& extra = "");
// The score the game itself showed at the end of that replay.
int64_t ReplayScore(uint64_t seed, double menuSeconds, double playSeconds);

struct Response {
    int status = 0;
    std::string body;
    nlohmann::json Json() const;
};

class Server {
public:
    // Starts velkaro-server on a database of `backend` with the extra options.
    Server(Backend backend, std::vector<std::string> options = {});
    // Another process on the database of `other` (an API process beside a worker).
    Server(const Server& other, std::vector<std::string> options);
    ~Server();

    // Starts the program on the same database (after Stop or Kill).
    void Start();
    // SIGTERM and a wait; SIGKILL.
    void Stop();
    void Kill();
    pid_t Pid() const { return pid_; }
    int Port() const { return port_; }
    std::string Log() const;
    // The database's address, for a second process or the admin command.
    std::vector<std::string> DatabaseOptions() const;
    // Children of the server: its verification workers.
    std::vector<pid_t> Workers() const;

    Response Get(const std::string& path,
                 const std::vector<std::pair<std::string, std::string>>& headers = {}) const;
    Response Post(const std::string& path, const nlohmann::json& body) const;
    Response Delete(const std::string& path, const std::string& secret) const;
    Response Options(const std::string& path, const std::string& origin) const;

    // A ticket for `install` and a submission of `replay` with it; the run's id or "".
    std::string Submit(const std::string& install, const std::string& replay,
                       const std::string& board = "hardcore", const std::string& name = "Ann");
    // Polls the run until it is no longer pending.
    nlohmann::json WaitFor(const std::string& run,
                           std::chrono::seconds timeout = std::chrono::seconds(60)) const;

    Backend backend;
    // Start after Stop listens on the port it had (a game that knows the address finds it
    // again).
    bool keepPort = false;
    // A file-size limit for the server's process (0: none), as a full disk shows itself.
    uint64_t fileSizeLimit = 0;

private:
    std::vector<std::string> options_;
    Scratch scratch_;
    std::string database_, data_;
    pid_t pid_ = -1;
    int port_ = 0;
    int starts_ = 0;
};

// A file's whole text ("" when it cannot be read).
std::string ReadAll(const std::string& path);

// Runs a program to its end; its exit code (-1 when it did not exit).
int RunProgram(const std::vector<std::string>& args);

// The PostgreSQL cluster's folder, or "" when this run has none (the tests skip then).
std::string PostgresDir();
// Restarts the cluster (the server loses its connections).
void RestartPostgres();

// Tests that run on each database; without a PostgreSQL cluster its half is skipped.
class OnEachBackend : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres && PostgresDir().empty())
            GTEST_SKIP() << "no PostgreSQL cluster in this run (CTest starts one)";
    }
};

}  // namespace test
