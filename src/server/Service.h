#pragma once
// velkaro-server's API and verification workers.
//
// The API processes keep nothing of their own but caches of a second (the boards) and the
// rate limits of the addresses they see; every run waits in the database's queue until a
// worker (in this process or another, --role) takes it. See the README's service section.

#include <atomic>
#include <memory>
#include <string>

#include "server/Store.h"
#include "server/Verify.h"

namespace server {

struct Config {
    std::string data;           // SQLite under this folder, or
    std::string database;       // a PostgreSQL URL
    std::string boardDatabase;  // a read replica of it for the boards, or empty
    std::string host = "127.0.0.1";
    int port = 8018;
    enum class Role { Api, Worker, All } role = Role::All;
    int workers = 1;           // verifications at once, per process
    int httpThreads = 256;     // connections served at once (each holds a thread)
    std::string webOrigin;     // the one origin CORS answers
    bool behindProxy = false;  // the client's address is the last X-Forwarded-For entry
    VerifyLimits limits;
    int postsPerMinute = 60;  // tickets and runs, per address and per install
    int runsPerDay = 500;     // tickets per install and UTC day
    // How much less game time than wall-clock time a run may hold, beyond 5 % (the menu
    // after a game, dropped frames, the upload).
    double clockSlack = kClockBehind;
    std::string program;  // this binary, for the workers
};

class Service {
public:
    Service(Config config, Store& store);
    ~Service();
    // Serves until Stop (from any thread, a signal handler's thread too). False when the
    // address cannot be listened on.
    bool Run();
    void Stop();
    // The port listened on (useful with port 0), once Run has bound it.
    int Port() const { return port_.load(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::atomic<int> port_{0};
};

}  // namespace server
