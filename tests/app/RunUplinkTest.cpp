// Sending the runs recorded alone: off, nothing is asked; a run that ends before its ticket
// has come waits for it and then goes with it, after its end is told; a run whose ticket never came
// is unranked and not sent; and what the menu is told at each step.
#include "app/RunUplink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/RunResult.h"
#include "game/Sha256.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using State = RunResult::State;

// A service whose ticket answer waits until `release`, and that remembers what it was asked.
struct FakeService {
    std::atomic<bool> release{false};
    bool ticketFails = false;
    int runStatus = 202;  // what POST /v1/runs answers
    std::mutex mutex;
    std::vector<eng::HttpRequest> asked;

    eng::HttpTransport Transport() {
        return [this](const eng::HttpRequest& r, const eng::HttpLimits&,
                      const std::function<bool()>& stop) {
            {
                std::lock_guard lock(mutex);
                asked.push_back(r);
            }
            eng::HttpResponse answer;
            if (r.url.find("/v1/tickets") != std::string::npos) {
                while (!release && !stop())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (ticketFails) return eng::HttpResponse{0, "", "Couldn't connect to server"};
                return eng::HttpResponse{200, R"({"ticket":"t1","install_key":"k"})", ""};
            }
            if (r.url.find("/v1/runs/") != std::string::npos)
                return eng::HttpResponse{
                    200, R"({"status":"verified","score":5,"level":1,"rank":2})", ""};
            if (runStatus != 202) return eng::HttpResponse{runStatus, R"({"error":"busy"})", ""};
            return eng::HttpResponse{200, R"({"run":"r1"})", ""};
        };
    }
    std::vector<eng::HttpRequest> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }
};

class RunUplinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkaro-uplink-test-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RunResult::Last() = {};
    }
    void TearDown() override {
        fs::remove_all(dir_);
        RunResult::Last() = {};
    }
    void Online(bool on) {
        std::ofstream(dir_ / "online.json") << nlohmann::json{
            {"enabled", on},
            {"name", "Ann"},
            {"server", "http://127.0.0.1:9"},
            {"install", std::string(64, 'e')}}.dump();
        fs::permissions(dir_ / "online.json", fs::perms::owner_read | fs::perms::owner_write);
    }
    // Frames until `done` holds (the fake answers at once; at most 2,000).
    template <class F>
    static void FramesUntil(app::RunUplink& uplink, F done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            uplink.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    fs::path dir_;
    test::LogCapture log;
};

const app::ReplaySession::RunEnded kEnded{false, -1, 5, 1, "velkaro-replay 1\nseed 3\n"};

TEST_F(RunUplinkTest, OffNothingIsAskedOrKept) {
    Online(false);
    FakeService service;
    service.release = true;
    app::RunUplink uplink(dir_.string(), service.Transport());
    uplink.Started({false, -1});
    uplink.Ended(kEnded);
    for (int i = 0; i < 20; ++i) uplink.Frame();
    EXPECT_TRUE(service.Asked().empty());
    EXPECT_FALSE(fs::exists(dir_ / "outbox"));
    EXPECT_EQ(RunResult::Last().state, State::Unranked);
}

TEST_F(RunUplinkTest, ARunThatEndsBeforeItsTicketWaitsForItAndGoesWithIt) {
    struct Case {
        const char* what;
        bool ticketFails;
        State state;
        size_t requests;  // ticket, the run's end, the run, its result
    };
    const Case cases[] = {
        {"the ticket comes late", false, State::Verified, 4},
        {"the ticket never comes", true, State::Unranked, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult::Last() = {};
        fs::remove_all(dir_ / "outbox");
        Online(true);
        FakeService service;
        service.ticketFails = c.ticketFails;
        app::RunUplink uplink(dir_.string(), service.Transport());
        uplink.Started({false, -1});
        uplink.Ended(kEnded);
        EXPECT_EQ(RunResult::Last().state, State::Sending) << "waiting for its ticket";
        service.release = true;
        FramesUntil(uplink, [&] {
            return RunResult::Last().state != State::Sending &&
                   RunResult::Last().state != State::None;
        });
        EXPECT_EQ(RunResult::Last().state, c.state);
        const std::vector<eng::HttpRequest> asked = service.Asked();
        ASSERT_EQ(asked.size(), c.requests);
        EXPECT_NE(asked[0].url.find("/v1/tickets"), std::string::npos);
        if (c.requests > 1) {
            // The end is told first, for this replay; the run goes after it.
            EXPECT_NE(asked[1].url.find("/v1/tickets/t1/end"), std::string::npos) << asked[1].url;
            const nlohmann::json end = nlohmann::json::parse(asked[1].body);
            EXPECT_EQ(end["digest"], Sha256Hex(kEnded.replay));
            const nlohmann::json sent = nlohmann::json::parse(asked[2].body);
            EXPECT_EQ(sent["ticket"], "t1");
            EXPECT_EQ(sent["name"], "Ann");
            EXPECT_EQ(sent["replay"], kEnded.replay);
            EXPECT_EQ(RunResult::Last().rank, 2);
        }
        std::error_code ec;
        EXPECT_TRUE(fs::is_empty(dir_ / "outbox", ec) || !fs::exists(dir_ / "outbox"))
            << "nothing left waiting";
    }
}

// A service that is being restarted or is too busy (behind a proxy: 502, 503, 504; its own
// rate limit: 429) has not judged the run: the run waits to be sent again, never dropped.
TEST_F(RunUplinkTest, ABusyOrFailingServiceKeepsTheRunWaiting) {
    for (const int status : {429, 500, 502, 503, 504}) {
        SCOPED_TRACE(status);
        RunResult::Last() = {};
        fs::remove_all(dir_ / "outbox");
        Online(true);
        FakeService service;
        service.release = true;
        service.runStatus = status;
        app::RunUplink uplink(dir_.string(), service.Transport());
        uplink.Started({false, -1});
        FramesUntil(uplink, [&] { return service.Asked().size() == 1; });
        uplink.Ended(kEnded);
        FramesUntil(uplink, [&] { return RunResult::Last().state == State::Later; });
        EXPECT_EQ(RunResult::Last().state, State::Later);
        std::error_code ec;
        EXPECT_FALSE(fs::is_empty(dir_ / "outbox", ec)) << "the run still waits";
    }
}

}  // namespace
