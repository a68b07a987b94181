// The game's HTTP client against the score service and against a small loopback server that
// misbehaves: answers come back on the client's own thread without play waiting, the
// service's daily seed is the game's, a stopped service is an error and not a hang, and no
// redirect, oversized or endless answer gets through.
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "game/DailySeed.h"
#include "game/ScoreService.h"

namespace {

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

// Polls the client as the game does once a frame, for at most 30 s.
HttpResponse Await(HttpClient& client, uint64_t id) {
    // A steady clock keeps the deadline fixed even if the system's wall clock is set while the
    // test runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Answers to other ids in the batch are passed over and not kept, so a test using this
        // waits for one request before it sends the next.
        for (auto& [done, response] : client.TakeFinished())
            if (done == id) return response;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // ADD_FAILURE marks the test failed without returning, which is why it can stand in a function
    // with a return value. The caller then goes on with a default response.
    ADD_FAILURE() << "no answer in 30 s";
    return {};
}

// Sends and blocks until the answer is in, so requests made through it run strictly one after
// another.
HttpResponse Call(HttpClient& client, HttpRequest request) {
    return Await(client, client.Send(std::move(request)));
}

// `path` must start with a slash. An empty one gives the bare base address, the form in which
// ScoreService is handed its server.
std::string Url(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

TEST(GameClient, TheServicesDailySeedIsTheGamesAndATicketComesBack) {
    test::Server server(test::Backend::Sqlite);
    HttpClient client;
    const HttpResponse daily = Call(client, {"GET", Url(server.Port(), "/v1/daily"), "", {}});
    ASSERT_TRUE(daily.Ok()) << daily.status << " " << daily.error << " " << daily.body;
    const nlohmann::json d = nlohmann::json::parse(daily.body);
    const DailyChallenge today = DailyChallengeAt(int64_t(std::time(nullptr)));
    EXPECT_EQ(d["date"], today.Date());
    // Read as an unsigned 64-bit number, so that no bit of the seed is lost through a narrower or
    // floating type.
    EXPECT_EQ(d["seed"].get<uint64_t>(), today.seed);

    const nlohmann::json ask = {{"install", std::string(64, 'a')}, {"board", "daily"}};
    const HttpResponse ticket =
        Call(client, {"POST", Url(server.Port(), "/v1/tickets"), ask.dump(), {}});
    ASSERT_TRUE(ticket.Ok()) << ticket.status << " " << ticket.error << " " << ticket.body;
    const nlohmann::json t = nlohmann::json::parse(ticket.body);
    EXPECT_TRUE(t.contains("ticket"));
    // The ticket for the daily board must carry the same seed that the daily route gave, or a run
    // played on it could not match the day's challenge.
    EXPECT_EQ(t["seed"].get<uint64_t>(), today.seed);
    // Both answers have been taken by now, so nothing may still be counted as queued or in flight.
    EXPECT_EQ(client.Pending(), 0u);
}

TEST(GameClient, AStoppedServiceIsAnErrorAndTheClientGoesOnWhenItIsBack) {
    test::Server server(test::Backend::Sqlite);
    HttpClient client;
    server.Stop();
    const HttpResponse down = Call(client, {"GET", Url(server.Port(), "/v1/daily"), "", {}});
    EXPECT_FALSE(down.Ok());
    // Status 0 means that no HTTP answer came at all, which sets a dead connection apart from an
    // error status sent by a live server.
    EXPECT_EQ(down.status, 0);
    EXPECT_FALSE(down.error.empty());
    server.Start();  // on a new port
    // The address is built anew because the port has changed. The client is the same one, which
    // shows that a failed request does not spoil it for the next.
    const HttpResponse up = Call(client, {"GET", Url(server.Port(), "/v1/daily"), "", {}});
    EXPECT_TRUE(up.Ok()) << up.error;
}

// A loopback server with the answers a client must not take as they come.
class Misbehaving : public ::testing::Test {
protected:
    // The routes are all registered before the server starts to listen, so no request can arrive
    // ahead of its handler.
    void SetUp() override {
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& r) {
            r.status = 302;
            // The target lies in a block reserved for documentation, so a client that did follow
            // it would reach no real host.
            r.set_header("Location", "http://192.0.2.1/elsewhere");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(4096, 'x'), "text/plain");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            r.set_content("late", "text/plain");
        });
        // Joins the content type and the body with a bar, so one string comparison checks both
        // what the client declared and what it sent.
        server_.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        // Answers at the API's addresses that are not the API's.
        server_.Post("/v1/tickets", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        server_.Get("/v1/boards/hardcore", [](const httplib::Request&, httplib::Response& r) {
            // Well-formed JSON with a single wrong type: the name is a number. A check that the
            // answer parses would not catch it.
            r.set_content(R"({"entries": [{"rank": 1, "name": 7, "score": 1, "level": 1}]})",
                          "application/json");
        });
        server_.Get("/v1/boards/daily", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"entries": "all of them"})", "application/json");
        });
        server_.Get(R"(/v1/runs/(\w+))", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"status": "verified", "score": "a lot"})", "application/json");
        });
        // Binding here, before the thread starts, means the port is known when SetUp returns and
        // the tests can read it without synchronisation.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void TearDown() override {
        // Stop has to come before join: the thread ends only when listening does, and destroying a
        // thread that is still joinable would terminate the program.
        server_.stop();
        thread_.join();
    }
    std::string U(const std::string& path) const { return Url(port_, path); }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(Misbehaving, NoAnswerBeyondTheLimitsGetsThroughAndABodyArrivesWhole) {
    eng::HttpLimits limits;
    // One second is less than the three that /slow sleeps, and the 1000 bytes below are fewer than
    // the 4096 of /big, so each of those routes breaks exactly one limit.
    limits.totalSeconds = 1;
    limits.maxAnswerBytes = 1000;
    HttpClient client(limits);
    struct {
        HttpRequest request;
        int status;
        std::string body;
        bool error;
    } const cases[] = {
        // A redirect comes back as itself: the client never goes to another host.
        {{"GET", U("/redirect"), "", {}}, 302, "", false},
        {{"GET", U("/big"), "", {}}, 0, "", true},
        {{"GET", U("/slow"), "", {}}, 0, "", true},
        {{"POST", U("/echo"), R"({"name":"Ann ✓"})", {}},
         200,
         R"(application/json|{"name":"Ann ✓"})",
         false},
        {{"GET", "file:///etc/passwd", "", {}}, 0, "", true},
    };
    // One client serves all the cases in turn, so each also shows that the failure before it left
    // the client usable.
    for (const auto& c : cases) {
        const HttpResponse r = Call(client, c.request);
        EXPECT_EQ(r.status, c.status) << c.request.url << ": " << r.error;
        EXPECT_EQ(!r.error.empty(), c.error) << c.request.url << ": " << r.error;
        if (!c.error) {
            EXPECT_EQ(r.body, c.body) << c.request.url;
        }
    }
}

TEST_F(Misbehaving, AClientGoingAwayGivesUpItsRequests) {
    auto client = std::make_unique<HttpClient>();
    for (int i = 0; i < 3; ++i) client->Send({"GET", U("/slow"), "", {}});
    // Time for a request to get under way, yet far less than the three seconds /slow needs, so
    // none of the three can have finished when they are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client->Pending(), 3u) << "queued and in flight, play not waiting for them";
    // Destroyed inside the test, while the server is still listening, because TearDown stops the
    // server only afterwards.
    client.reset();  // the one in flight is stopped, the queued ones are dropped
}

// The game's side of the API, against the service on SQLite: runs of the real game, sent
// with their tickets, verified, ranked and read back from the board.
class ScoreServiceTest : public ::testing::Test {
protected:
    using Answer = ScoreService::Answer;
    using Outcome = ScoreService::Outcome;

    Answer Await(ScoreService& s, uint64_t id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            for (Answer& a : s.Poll())
                if (a.id == id) return a;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no answer in 60 s";
        return {};
    }
    // Sends the run with a ticket of `board` and waits for its verdict.
    Answer Verdict(ScoreService& s, const std::string& board, const std::string& replay) {
        const Answer ticket = Await(s, s.AskTicket(board));
        EXPECT_EQ(ticket.outcome, Outcome::Done) << ticket.reason;
        // Kept for the tests that later ask a board for this install's own entry, so Verdict must
        // run before installKey is used.
        installKey = ticket.installKey;
        const Answer sent = Await(s, s.SendRun(replay, ticket.ticket, "Nova-49"));
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void.
        EXPECT_EQ(sent.outcome, Outcome::Done) << sent.reason;
        Answer verdict;
        // At most 600 asks with 100 ms between them, about a minute of pauses. A run still pending
        // after that is returned as it is, and the caller's check of the status fails.
        for (int i = 0; i < 600; ++i) {
            verdict = Await(s, s.AskRun(sent.run));
            if (verdict.status != "pending") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return verdict;
    }
    std::string Secret(char c) const { return std::string(64, c); }

    std::string installKey;
};

TEST_F(ScoreServiceTest, AHardcoreRunIsSentVerifiedRankedAndFoundOnTheBoard) {
    test::Server server(test::Backend::Sqlite);
    ScoreService s(Url(server.Port(), ""), Secret('c'));
    // The same three arguments go to ReplayScore below, so the expected score belongs to this very
    // replay.
    const Answer verdict = Verdict(s, "hardcore", test::MakeReplay(3, 0, 0.5));
    ASSERT_EQ(verdict.status, "verified") << verdict.reason << " " << verdict.detail;
    EXPECT_EQ(verdict.rank, 1);
    EXPECT_EQ(verdict.score, test::ReplayScore(3, 0, 0.5));
    ASSERT_EQ(installKey.size(), 32u);

    const Answer board = Await(s, s.AskBoard("hardcore", installKey));
    ASSERT_EQ(board.outcome, Outcome::Done) << board.reason;
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].name, "Nova-49");
    // Fatal, because the next line dereferences `you`.
    ASSERT_TRUE(board.you);
    EXPECT_EQ(board.you->rank, 1);
    // A board without runs is still a proper answer: Done, with no entries and no place for this
    // install.
    const Answer otherBoard = Await(s, s.AskBoard("daily", installKey));
    EXPECT_EQ(otherBoard.outcome, Outcome::Done);
    EXPECT_TRUE(otherBoard.entries.empty());
    EXPECT_FALSE(otherBoard.you);
}

TEST_F(ScoreServiceTest, ForgedRunsAreRejectedWithTheirReason) {
    test::Server server(test::Backend::Sqlite);
    ScoreService s(Url(server.Port(), ""), Secret('d'));
    struct {
        const char* board;
        std::string replay;
        const char* reason;
    } const cases[] = {
        {"hardcore", test::MakeReplay(4, 0, 0.5, "hardcore", "--autopilot"), "option"},
        // A Hardcore game of any seed sent as the day's run.
        {"daily", test::MakeReplay(4, 0, 0.5), "seed"},
    };
    // Verdict expects the sending itself to succeed even for these runs. The rejection shows only
    // in the status asked for afterwards, with the reason beside it.
    for (const auto& c : cases) {
        const Answer verdict = Verdict(s, c.board, c.replay);
        EXPECT_EQ(verdict.status, "rejected") << c.reason;
        EXPECT_EQ(verdict.reason, c.reason) << verdict.detail;
    }
}

TEST_F(ScoreServiceTest, AStoppedServiceIsUnreachableAndAnIdFromAnAnswerStaysInItsPath) {
    test::Server server(test::Backend::Sqlite);
    ScoreService s(Url(server.Port(), ""), Secret('e'));
    // An id that would reach another route is asked as none.
    const Answer odd = Await(s, s.AskRun("../boards/hardcore"));
    // Asked while the service is still running, so Refused cannot be mistaken for the Unreachable
    // expected below.
    EXPECT_EQ(odd.outcome, Outcome::Refused);
    server.Stop();
    const Answer down = Await(s, s.AskTicket("hardcore"));
    EXPECT_EQ(down.outcome, Outcome::Unreachable);
    EXPECT_FALSE(down.reason.empty());
}

TEST_F(Misbehaving, AnAnswerThatIsNotTheApisIsTakenForNothing) {
    ScoreService s(U(""), std::string(64, 'f'));
    // Four requests are out at once, so the answers are gathered in whatever order they come. The
    // ids serve only for their number.
    const uint64_t ids[] = {s.AskTicket("hardcore"), s.AskBoard("hardcore", ""),
                            s.AskBoard("daily", ""), s.AskRun("r1")};
    std::vector<ScoreService::Answer> answers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answers.size() < std::size(ids) && std::chrono::steady_clock::now() < deadline) {
        for (auto& a : s.Poll()) answers.push_back(std::move(a));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The count is checked first, because the loop below would pass without checking anything if
    // no answer had come.
    ASSERT_EQ(answers.size(), std::size(ids));
    for (const ScoreService::Answer& a : answers) {
        EXPECT_EQ(a.outcome, ScoreService::Outcome::BadAnswer) << a.id << ": " << a.reason;
        // Nothing is taken over in part: the hardcore answer does hold one entry with a valid rank
        // and score, and it must be dropped along with its bad name.
        EXPECT_TRUE(a.entries.empty());
        EXPECT_TRUE(a.ticket.empty());
        EXPECT_EQ(a.score, 0);
    }
}

}  // namespace
