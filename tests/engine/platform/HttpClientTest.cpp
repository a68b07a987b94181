#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using eng::HttpAsyncTransport;
using eng::HttpClient;
using eng::HttpLimits;
using eng::HttpRequest;
using eng::HttpResponse;

// An asynchronous transport whose requests end when the test says so, as fetch's do
// between frames.
struct FakeAsync : HttpAsyncTransport {
    struct Log {
        std::vector<std::pair<uint64_t, std::string>> started;  // id, url
        std::vector<std::pair<uint64_t, HttpResponse>> finished;
        bool cancelled = false;
        HttpLimits limits;
    };
    explicit FakeAsync(std::shared_ptr<Log> log) : log(std::move(log)) {}
    void Start(uint64_t id, const HttpRequest& request, const HttpLimits& limits) override {
        log->started.emplace_back(id, request.url);
        log->limits = limits;
    }
    std::vector<std::pair<uint64_t, HttpResponse>> Poll() override {
        return std::exchange(log->finished, {});
    }
    void CancelAll() override { log->cancelled = true; }
    std::shared_ptr<Log> log;
};

HttpResponse Answer(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The first `count` answers, however the client carries them (a thread or the frames).
std::vector<std::pair<uint64_t, HttpResponse>> AwaitAll(HttpClient& client, size_t count) {
    std::vector<std::pair<uint64_t, HttpResponse>> all;
    for (int i = 0; i < 20000 && all.size() < count; ++i) {
        for (auto& answer : client.TakeFinished()) all.push_back(std::move(answer));
        if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

struct SchemeCase {
    const char* url;
    bool sent;
};

// Whatever the transport, an address the client does not speak never reaches it, and its
// answer is the same failure as any other (status 0, the reason in error).
TEST(HttpClient, OnlyHttpAndHttpsAddressesReachEitherKindOfTransport) {
    const SchemeCase cases[] = {
        {"http://127.0.0.1:8080/v1/boards/daily", true},
        {"https://scores.example/v1/tickets", true},
        {"HTTPS://Scores.Example/v1/tickets", true},
        {"ftp://scores.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/plain,hi", false},
        {"//scores.example/v1/tickets", false},
        {" https://scores.example/", false},
        {"https://", false},
        {"", false},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.url);
        auto log = std::make_shared<FakeAsync::Log>();
        HttpClient async({}, std::make_unique<FakeAsync>(log));
        std::atomic<int> blockingCalls = 0;
        HttpClient blocking(
            {}, [&](const HttpRequest&, const HttpLimits&, const std::function<bool()>&) {
                ++blockingCalls;
                return Answer(200, "{}");
            });
        for (HttpClient* client : {&async, &blocking}) {
            const uint64_t id = client->Send({"GET", c.url, "", {}});
            if (client == &async && c.sent) log->finished.emplace_back(id, Answer(200, "{}"));
            const auto answers = AwaitAll(*client, 1);
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].first, id);
            EXPECT_EQ(answers[0].second.Ok(), c.sent);
            if (!c.sent) {
                EXPECT_EQ(answers[0].second.status, 0);
                EXPECT_NE(answers[0].second.error.find("http and https"), std::string::npos);
            }
            EXPECT_EQ(client->Pending(), 0u);
        }
        EXPECT_EQ(log->started.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(blockingCalls.load(), c.sent ? 1 : 0);
    }
}

// Answers of an asynchronous transport come out in the order it finished them (not the
// order sent), each with its own id, and only when the frame picks them up.
TEST(HttpClient, AsynchronousAnswersArePickedUpInTheOrderTheyFinished) {
    auto log = std::make_shared<FakeAsync::Log>();
    HttpLimits limits;
    limits.connectSeconds = 2;
    limits.maxAnswerBytes = 1234;
    HttpClient client(limits, std::make_unique<FakeAsync>(log));
    const uint64_t a = client.Send({"GET", "http://h/a", "", {}});
    const uint64_t b = client.Send({"POST", "http://h/b", "{}", {}});
    const uint64_t c = client.Send({"GET", "http://h/c", "", {}});
    ASSERT_EQ(log->started.size(), 3u);
    EXPECT_EQ(log->limits.connectSeconds, 2);
    EXPECT_EQ(log->limits.maxAnswerBytes, 1234u);
    EXPECT_EQ(client.Pending(), 3u);
    EXPECT_TRUE(client.TakeFinished().empty());

    HttpResponse failed;
    failed.error = "no answer within 2 s";
    log->finished.emplace_back(c, Answer(200, "C"));
    log->finished.emplace_back(a, failed);
    auto first = client.TakeFinished();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].first, c);
    EXPECT_EQ(first[0].second.body, "C");
    EXPECT_EQ(first[1].first, a);
    EXPECT_FALSE(first[1].second.Ok());
    EXPECT_EQ(client.Pending(), 1u);

    log->finished.emplace_back(b, Answer(201, "B"));
    auto second = client.TakeFinished();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].first, b);
    EXPECT_EQ(client.Pending(), 0u);
    EXPECT_FALSE(log->cancelled);
}

// A client that goes with requests in flight gives them up in the transport.
TEST(HttpClient, AGoingClientGivesUpWhatIsInFlight) {
    auto log = std::make_shared<FakeAsync::Log>();
    {
        HttpClient client({}, std::make_unique<FakeAsync>(log));
        client.Send({"GET", "http://h/a", "", {}});
    }
    EXPECT_TRUE(log->cancelled);
}

}  // namespace
