// The score service under faults and load, on loopback, each bounded in count and time:
// a worker killed mid-verification, the server killed and started again, a hostile
// replay, a burst of a thousand submissions, a full disk under SQLite, PostgreSQL
// restarted under load, and board reads under a load generator (wrk).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "ServerFixture.h"

namespace {

using test::Backend;
using test::Server;

using Faults = test::OnEachBackend;

std::string Install(int n) {
    return "fault-install-" + std::to_string(n) + "-0123456789";
}

// A copy of `replay` that ends in another state: a run that replays to its end and is
// then rejected as diverged. `padding` bytes of comment make it larger.
std::string Diverged(const std::string& replay, int n, size_t padding = 0) {
    const size_t end = replay.rfind("end ");
    const size_t space = replay.find(' ', end + 4);
    std::string text = replay.substr(0, space + 1) + std::to_string(100000 + n) + "\n";
    // Padding as comment lines well under the reader's line cap.
    std::string pad;
    for (size_t left = padding; left > 0;) {
        const size_t n = std::min<size_t>(left, 2000);
        pad += "# " + std::string(n, 'p') + "\n";
        left -= n;
    }
    text = pad + text;
    return text;
}

// Waits until the server has a verification worker running; its pid.
pid_t WaitForWorker(const Server& server) {
    for (int i = 0; i < 1000; ++i) {
        const auto workers = server.Workers();
        if (!workers.empty()) return workers.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Twenty-five minutes in the menu before a short game: about a second to verify, long
// enough to be killed in the middle.
std::string LongReplay(uint64_t seed) {
    return test::MakeReplay(seed, 1500, 0.5);
}

TEST_P(Faults, AWorkerKilledMidVerificationIsVerifiedAgainAndCountedOnce) {
    Server server(GetParam(), {"--workers", "1"});
    const std::string id = server.Submit(Install(1), LongReplay(20));
    const pid_t worker = WaitForWorker(server);
    ASSERT_GT(worker, 0);
    ASSERT_EQ(kill(worker, SIGKILL), 0);
    const auto status = server.WaitFor(id);
    EXPECT_EQ(status["status"], "verified") << status.dump();
    EXPECT_NE(server.Log().find("given back: the worker was killed"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(server.Get("/v1/boards/hardcore").Json()["players"], 1);
    EXPECT_NE(server.Get("/metrics").body.find("velkaro_runs_verified_total 1\n"),
              std::string::npos);
}

TEST_P(Faults, PendingRunsResumeAfterTheServerIsKilled) {
    // A short timeout: the lease of the run being verified runs out 15 s after it was taken.
    Server server(GetParam(), {"--workers", "1", "--verify-timeout", "10"});
    std::vector<std::string> ids = {server.Submit(Install(1), LongReplay(21))};
    for (int i = 0; i < 4; ++i)
        ids.push_back(server.Submit(Install(2 + i), test::MakeReplay(22 + uint64_t(i), 0, 0.5)));
    ASSERT_GT(WaitForWorker(server), 0);
    server.Kill();
    server.Start();
    for (const std::string& id : ids) {
        const auto status = server.WaitFor(id);
        EXPECT_EQ(status["status"], "verified") << status.dump();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(server.Get("/v1/boards/hardcore").Json()["players"], 5);
}

TEST_P(Faults, AHostileReplayEndsOnlyItsOwnWorker) {
    Server server(GetParam(), {"--verify-cpu-seconds", "1"});
    // Nearly three hours in the menu: more CPU time than a verification may take.
    const std::string good = test::MakeReplay(25, 0, 0.5);
    std::string hostile = good.substr(0, good.find("\n1 frame") + 1);
    const int frames = int(2.9 * 3600 * 25);
    hostile.reserve(size_t(frames) * 26);
    for (int i = 1; i <= frames; ++i) hostile += std::to_string(i) + " frame 0.04\n";
    hostile += "end " + std::to_string(frames) + " 1\n";
    const auto status = server.WaitFor(server.Submit(Install(1), hostile));
    EXPECT_EQ(status["status"], "rejected");
    EXPECT_EQ(status["reason"], "cpu-limit") << status.dump();
    // The service goes on.
    EXPECT_EQ(server.WaitFor(server.Submit(Install(2), good))["status"], "verified");
    EXPECT_EQ(server.Get("/healthz").status, 200);
}

TEST_P(Faults, ABurstOfAThousandSubmissionsIsAllVerifiedOrRejected) {
    Server server(GetParam(), {"--posts-per-minute", "100000", "--workers", "2"});
    constexpr int kRuns = 1000, kGood = 4, kThreads = 8;
    std::vector<std::string> replays;
    for (int i = 0; i < kGood; ++i) replays.push_back(test::MakeReplay(30 + uint64_t(i), 0, 0.5));
    const std::string base = replays[0];
    for (int i = kGood; i < kRuns; ++i) replays.push_back(Diverged(base, i));
    std::vector<std::string> ids(kRuns);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < kRuns; i += kThreads)
                ids[size_t(i)] = server.Submit(Install(i), replays[size_t(i)]);
        });
    for (auto& t : threads) t.join();
    int verified = 0, rejected = 0;
    for (const std::string& id : ids) {
        ASSERT_FALSE(id.empty());
        const auto status = server.WaitFor(id, std::chrono::seconds(240));
        verified += status["status"] == "verified";
        rejected += status["status"] == "rejected" && status["reason"] == "diverged";
    }
    EXPECT_EQ(verified, kGood);
    EXPECT_EQ(rejected, kRuns - kGood);
    EXPECT_NE(server.Get("/metrics").body.find("velkaro_queue_length 0\n"), std::string::npos);
}

TEST_P(Faults, BoardReadsHoldUnderALoadGenerator) {
    if (!std::filesystem::exists("/usr/bin/wrk")) GTEST_SKIP() << "wrk is not installed";
    Server server(GetParam());
    for (int i = 0; i < 3; ++i)
        server.WaitFor(server.Submit(Install(i), test::MakeReplay(40 + uint64_t(i), 0, 0.5)));
    // Two seconds on 32 connections; the figures are printed, not judged.
    const std::string command =
        "/usr/bin/wrk -t2 -c32 -d2s --latency http://127.0.0.1:" + std::to_string(server.Port()) +
        "/v1/boards/hardcore 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    std::cout << out;
    EXPECT_NE(out.find("Requests/sec"), std::string::npos) << out;
    EXPECT_EQ(out.find("Non-2xx"), std::string::npos) << out;
    EXPECT_EQ(out.find("Socket errors"), std::string::npos) << out;
}

TEST_P(Faults, ApiProcessesAndWorkersShareOneQueue) {
    // Two API processes that verify nothing, and a worker that serves no API.
    Server api(GetParam(), {"--role", "api"});
    Server api2(api, {"--role", "api"});
    const std::string first = api.Submit(Install(1), test::MakeReplay(70, 0, 0.5));
    const std::string second = api2.Submit(Install(2), test::MakeReplay(71, 0, 0.5));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(api.Get("/v1/runs/" + first).Json()["status"], "pending");
    Server worker(api, {"--role", "worker"});
    EXPECT_EQ(api2.WaitFor(first)["status"], "verified");
    EXPECT_EQ(api.WaitFor(second)["status"], "verified");
}

INSTANTIATE_TEST_SUITE_P(Backends, Faults, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return test::BackendName(info.param); });

TEST(FaultsSqlite, AFullDiskIsAClearErrorAndLeavesNothingHalfWritten) {
    // Each run is stored with its replay: 200 KB of comment make the file grow fast.
    const std::string base = test::MakeReplay(50, 0, 0.5);
    // (a short timeout: a run whose lease could not be given back is taken again soon)
    std::unique_ptr<Server> server = std::make_unique<Server>(
        Backend::Sqlite, std::vector<std::string>{"--verify-timeout", "3"});
    const auto options = server->DatabaseOptions();
    server->Stop();
    server->fileSizeLimit = 3u << 20;
    server->Start();
    std::vector<std::string> accepted;
    int full = 0;
    for (int i = 0; i < 40 && full < 3; ++i) {
        const auto ticket =
            server->Post("/v1/tickets", {{"install", Install(i)}, {"board", "hardcore"}});
        if (ticket.status != 200) {
            EXPECT_EQ(ticket.status, 507) << ticket.body;
            ++full;
            continue;
        }
        const auto run = server->Post("/v1/runs", {{"install", Install(i)},
                                                   {"ticket", ticket.Json()["ticket"]},
                                                   {"name", "Full"},
                                                   {"replay", Diverged(base, i, 200000)}});
        if (run.status == 202) {
            accepted.push_back(run.Json()["run"]);
        } else {
            EXPECT_EQ(run.status, 507) << run.body;
            EXPECT_NE(run.body.find("storage is full"), std::string::npos);
            ++full;
        }
    }
    ASSERT_GT(full, 0) << "the disk never filled";
    ASSERT_FALSE(accepted.empty());
    EXPECT_NE(server->Log().find("disk"), std::string::npos) << server->Log();
    // With room again, every run that was accepted is there and finishes; the file is whole.
    server->Stop();
    server->fileSizeLimit = 0;
    server->Start();
    for (const std::string& id : accepted)
        EXPECT_EQ(server->WaitFor(id)["reason"], "diverged") << id;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((options[1] + "/velkaro-server.sqlite3").c_str(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM runs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(size_t(sqlite3_column_int64(count, 0)), accepted.size());
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// A cluster of this test's own, so that restarting it troubles no other test.
class OwnCluster {
public:
    OwnCluster() {
        dir_ = folder_.Path() + "/pg";
        // The cluster's own user (as root: velkaro-pg) must reach its folder.
        std::filesystem::permissions(folder_.Path(), std::filesystem::perms(0755));
        const std::string start =
            std::string(VELKARO_SOURCE_DIR) + "/tests/server/postgres-cluster start " + dir_;
        ok_ = std::system(start.c_str()) == 0;
        before_ = test::PostgresDir();
        if (ok_) setenv("VELKARO_TEST_POSTGRES_DIR", dir_.c_str(), 1);
    }
    ~OwnCluster() {
        setenv("VELKARO_TEST_POSTGRES_DIR", before_.c_str(), 1);
        const std::string stop =
            std::string(VELKARO_SOURCE_DIR) + "/tests/server/postgres-cluster stop " + dir_;
        if (std::system(stop.c_str()) != 0) std::cerr << "the test's cluster did not stop\n";
    }
    bool Ok() const { return ok_; }

private:
    test::Scratch folder_;
    std::string dir_, before_;
    bool ok_ = false;
};

TEST(FaultsPostgres, ARestartOfTheDatabaseUnderLoadLosesNothing) {
    if (test::PostgresDir().empty()) GTEST_SKIP() << "no PostgreSQL in this run";
    OwnCluster cluster;
    ASSERT_TRUE(cluster.Ok());
    Server server(Backend::Postgres, {"--posts-per-minute", "100000"});
    const std::string good = test::MakeReplay(60, 0, 0.5);
    constexpr int kRuns = 60;
    std::vector<std::string> ids;
    std::atomic<int> unavailable{0};
    // The client side as the game would do it: an answer of 503 (or none) is tried again.
    auto retried = [&](const std::function<test::Response()>& call) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            const test::Response r = call();
            if (r.status != 503 && r.status != 0) return r;
            ++unavailable;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return test::Response{};
    };
    // How many runs had been stored when the database was back: the load spans the restart.
    std::atomic<int> storedAtRestart{-1};
    std::thread restart([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        test::RestartPostgres();
        storedAtRestart = int(ids.size());
    });
    for (int i = 0; i < kRuns; ++i) {
        const auto ticket = retried([&] {
            return server.Post("/v1/tickets", {{"install", Install(i)}, {"board", "hardcore"}});
        });
        ASSERT_EQ(ticket.status, 200) << ticket.body;
        const std::string replay = i == 0 ? good : Diverged(good, i);
        const auto run = retried([&] {
            return server.Post("/v1/runs", {{"install", Install(i)},
                                            {"ticket", ticket.Json()["ticket"]},
                                            {"name", "Pg"},
                                            {"replay", replay}});
        });
        // A run whose first answer was lost may have been stored: the same replay again is
        // the same run.
        ASSERT_EQ(run.status, 202) << run.body;
        ids.push_back(run.Json()["run"]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    restart.join();
    EXPECT_GT(storedAtRestart, 0);
    EXPECT_LT(storedAtRestart, kRuns);
    std::set<std::string> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), size_t(kRuns));
    int finished = 0;
    for (const std::string& id : ids) {
        const auto status = server.WaitFor(id, std::chrono::seconds(120));
        finished += status["status"] == "verified" || status["status"] == "rejected";
    }
    EXPECT_EQ(finished, kRuns);
    EXPECT_EQ(server.WaitFor(ids[0])["status"], "verified");
    std::cout << "answers while the database restarted: " << unavailable << " x 503\n";
}

}  // namespace
