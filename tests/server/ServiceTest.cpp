// The score service through its HTTP API, on SQLite and on PostgreSQL: runs verified by
// replaying them, every kind of run that must be refused, duplicates, tickets, the daily
// rule, forgetting an install, names, CORS, caps, rate limits, the admin command, metrics.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "game/DailySeed.h"
#include "server/Crypto.h"

namespace {

using test::Backend;
using test::Server;

using Service = test::OnEachBackend;

// The install's secret, the same for the same number: Install(1) gives
// "test-install-1-0123456789". Requests that submit or delete carry this text, while addresses and
// the admin command take the key that server::InstallKey derives from it.
std::string Install(int n) {
    return "test-install-" + std::to_string(n) + "-0123456789";
}

std::string Today() {
    return DailyChallengeAt(std::time(nullptr)).Date();
}

// Follows one run through the whole service: ticket, submission, verdict, board and stored replay.
// The request carries a false score to show that the replay's own result decides.
TEST_P(Service, ARunIsScoredByItsReplayAndRankedOnItsBoard) {
    Server server(GetParam());
    // Eight seconds of play, submitted as late as a played game would be.
    const std::string replay = test::MakeReplay(1, 0, 8);
    const int64_t score = test::ReplayScore(1, 0, 8);
    // ReplayScore gives -1 when the dump's game has no score, and the second player below scores
    // 0, so the ranking means something just when this is positive.
    ASSERT_GT(score, 0);
    const auto ticket =
        server.Post("/v1/tickets", {{"install", Install(1)}, {"board", "hardcore"}});
    ASSERT_EQ(ticket.status, 200);
    // The script quits at 8.8 seconds, 0.8 of taps and 8 of play, so nearly that much time must
    // pass after the ticket. Six seconds of play sent at once are rejected for "clock" in the next
    // test.
    std::this_thread::sleep_for(std::chrono::milliseconds(7800));
    // A score in the request is not read: the replay's holds.
    const auto run = server.Post("/v1/runs", {{"install", Install(1)},
                                              {"ticket", ticket.Json()["ticket"]},
                                              {"name", "Ann"},
                                              {"score", "999999"},
                                              {"replay", replay}});
    ASSERT_EQ(run.status, 202) << run.body;
    const std::string id = run.Json()["run"];
    const auto status = server.WaitFor(id);
    ASSERT_EQ(status["status"], "verified") << status.dump();
    EXPECT_EQ(status["score"], score);
    EXPECT_EQ(status["level"], 1);
    EXPECT_EQ(status["rank"], 1);

    // A second player with a short run (score 0) ranks below.
    const std::string other =
        server.Submit(Install(2), test::MakeReplay(2, 0, 0.5), "hardcore", "Bo");
    EXPECT_EQ(server.WaitFor(other)["status"], "verified");
    EXPECT_EQ(server.WaitFor(other)["rank"], 2);

    const std::string key = server::InstallKey(Install(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the board's cache
    const auto board = server.Get("/v1/boards/hardcore?install=" + key).Json();
    ASSERT_EQ(board["entries"].size(), 2u) << board.dump();
    EXPECT_EQ(board["entries"][0]["name"], "Ann");
    EXPECT_EQ(board["entries"][0]["score"], score);
    EXPECT_EQ(board["entries"][1]["name"], "Bo");
    EXPECT_EQ(board["you"]["rank"], 2);
    EXPECT_EQ(server.Get("/v1/boards/hardcore?limit=1&offset=1").Json()["entries"][0]["name"],
              "Bo");
    // The stored replay is the one submitted, to watch.
    EXPECT_EQ(server.Get("/v1/runs/" + id + "/replay").body, replay);
}

// A submission that must be refused, with the reason the run reports.
struct Refused {
    const char* what;
    const char* reason;
};

// Changes the first match only. A missing match fails the test, since the replay would otherwise
// go out unaltered and the case would prove nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Cuts at the last "end ", so an earlier one in the text does no harm; without any, rfind gives
// npos and the text comes back whole.
std::string WithoutEnd(const std::string& text) {
    return text.substr(0, text.rfind("end "));
}

// Submitting succeeds for each of these replays; the refusal comes later, from verification, and
// is read from the run's state.
TEST_P(Service, RunsThatAreNotAPlayersOwnGameAreRejectedWithTheirReason) {
    Server server(GetParam());
    const std::string good = test::MakeReplay(3, 0, 0.5);
    const std::string end = good.substr(good.rfind("end "));
    // The altered end keeps its first word and swaps the rest: "end 90 abc" would become "end 90
    // 123". For other content, 25 characters are replaced by as many, a line break, "content " and
    // 16 more, so the line keeps its shape. The unaltered replay is wrong for the daily board
    // because of its seed. The autopilot, challenge and no-game replays are recorded by the game
    // itself, so it is the way they were played, not a damaged text, that gets them refused.
    struct Case {
        const char* what;
        std::string replay;
        std::string board;
        const char* reason;
    } cases[] = {
        {"a harness verb", Replace(good, "\n1 frame", "\n1 do start hardcore\n1 frame"), "hardcore",
         "verb"},
        {"the autopilot", test::MakeReplay(3, 0, 0.5, "hardcore", "--autopilot"), "hardcore",
         "option"},
        {"a changed input", Replace(good, "pointer move 120 800", "pointer move 125 800"),
         "hardcore", "diverged"},
        {"another end state",
         Replace(good, end, "end " + end.substr(4, end.find(' ', 4) - 4) + " 123\n"), "hardcore",
         "diverged"},
        {"more play than time", test::MakeReplay(3, 0, 6), "hardcore", "clock"},
        {"another day's seed", good, "daily", "seed"},
        {"another mode", test::MakeReplay(3, 0, 0.5, "challenge"), "hardcore", "mode"},
        {"other content",
         Replace(good, good.substr(good.find("\ncontent "), 25), "\ncontent 123456789abcdef0"),
         "hardcore", "content"},
        {"cut short", WithoutEnd(good), "hardcore", "cut-short"},
        {"not a replay", "hello\n", "hardcore", "damaged"},
        {"no game", test::MakeReplay(3, 0, 0.5, "none"), "hardcore", "no-game"},
    };
    // An install for each case, so no case depends on what an earlier one left behind for its
    // install.
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = server.Submit(Install(n++), c.replay, c.board);
        // Submit returns "" after a failure, and the requests below would then ask for no run at
        // all.
        ASSERT_FALSE(id.empty());
        const auto status = server.WaitFor(id);
        EXPECT_EQ(status["status"], "rejected");
        EXPECT_EQ(status["reason"], c.reason) << status.dump();
        EXPECT_EQ(server.Get("/v1/runs/" + id + "/replay").status, 404);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(server.Get("/v1/boards/hardcore").Json()["entries"].size(), 0u);
    const std::string metrics = server.Get("/metrics").body;
    // Two, for the changed input and the altered end state. Adding a case that diverges changes
    // this number.
    EXPECT_NE(metrics.find("velkaro_runs_rejected_total{reason=\"diverged\"} 2"), std::string::npos)
        << metrics;
    EXPECT_NE(metrics.find("velkaro_requests_total{route=\"/v1/runs\",status=\"202\"}"),
              std::string::npos);
    EXPECT_NE(metrics.find("velkaro_queue_length 0"), std::string::npos);
}

// A run's end, told as it happens, is what its time is held to: sent long after, it is ranked
// all the same; not told (or told for another replay) and sent late, it is verified but kept
// off the boards; told long after its ticket for a short game, it is a slowed-down game. The
// service's slack is one second here, so "late" is a few seconds.
TEST_P(Service, ARunIsHeldToItsToldEndAndUnrankedWhenSentLateWithoutOne) {
    Server server(GetParam(), {"--clock-slack", "1"});
    struct Case {
        const char* what;
        uint64_t seed;
        // When the end is told: Now and OtherReplay before the three-second wait, Late after it,
        // Never not at all.
        enum { Now, Late, Never, OtherReplay } tell;
        const char* status;
        const char* unranked;  // "" for ranked
        const char* reason;    // a rejected run's
    } cases[] = {
        {"told at once", 41, Case::Now, "verified", "", ""},
        {"never told", 42, Case::Never, "verified", "late", ""},
        {"told for another replay", 43, Case::OtherReplay, "verified", "late", ""},
        {"told late: a slowed-down game", 44, Case::Late, "rejected", "", "clock"},
    };
    struct Run {
        std::string replay, ticket;
    };
    std::vector<Run> runs;
    // Must stay in step with Install(40 + int(i)) below: case i took its ticket as install 40 + i,
    // and a ticket used by another install is refused with 403.
    int n = 40;
    for (const Case& c : cases) {
        const std::string replay = test::MakeReplay(c.seed, 0, 0.5);
        const auto ticket =
            server.Post("/v1/tickets", {{"install", Install(n++)}, {"board", "hardcore"}});
        ASSERT_EQ(ticket.status, 200) << ticket.body;
        runs.push_back({replay, ticket.Json()["ticket"]});
    }
    // Sends the SHA-256 of the replay's exact text, so one added comment line names another
    // replay.
    auto tell = [&](size_t i, const std::string& replay) {
        return server.Post(
            "/v1/tickets/" + runs[i].ticket + "/end",
            {{"install", Install(40 + int(i))}, {"digest", server::Sha256Hex(replay)}});
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].tell == Case::Now) {
            ASSERT_EQ(tell(i, runs[i].replay).status, 200);
        }
        // The service has no replay to compare with yet, so the wrong digest is accepted here; the
        // mismatch counts once the run is sent.
        if (cases[i].tell == Case::OtherReplay) {
            ASSERT_EQ(tell(i, runs[i].replay + "# another\n").status, 200);
        }
    }
    // A replay with half a second of play ends at 1.3 seconds. One second of slack makes 2.3, and
    // three seconds are past that.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The end is told and the run sent together after the wait, so the told time itself is too
        // late and the verdict is "clock".
        if (cases[i].tell == Case::Late) {
            ASSERT_EQ(tell(i, runs[i].replay).status, 200);
        }
        const auto sent = server.Post("/v1/runs", {{"install", Install(40 + int(i))},
                                                   {"ticket", runs[i].ticket},
                                                   {"name", "Ann"},
                                                   {"replay", runs[i].replay}});
        ASSERT_EQ(sent.status, 202) << sent.body;
        const auto status = server.WaitFor(sent.Json()["run"]);
        EXPECT_EQ(status["status"], cases[i].status) << status.dump();
        // A rejected run has a reason to check. An unranked one is verified, so it keeps its score
        // but has no rank; for a verified run, an empty `unranked` in the table means that it must
        // be ranked.
        if (std::string(cases[i].status) == "rejected") {
            EXPECT_EQ(status["reason"], cases[i].reason) << status.dump();
        } else if (*cases[i].unranked) {
            EXPECT_EQ(status["unranked"], cases[i].unranked) << status.dump();
            EXPECT_FALSE(status.contains("rank")) << status.dump();
            EXPECT_TRUE(status.contains("score")) << status.dump();
        } else {
            EXPECT_EQ(status["rank"], 1) << status.dump();
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const auto board = server.Get("/v1/boards/hardcore").Json();
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["name"], "Ann");
}

// Telling a run's end: once per ticket (a retry of the same end is answered alike), by the
// ticket's own install, before its run is sent, with a digest that is one.
TEST_P(Service, ARunsEndIsToldOnceByItsInstallBeforeItIsSent) {
    Server server(GetParam());
    const auto ticket =
        server.Post("/v1/tickets", {{"install", Install(1)}, {"board", "hardcore"}});
    ASSERT_EQ(ticket.status, 200);
    const std::string id = ticket.Json()["ticket"];
    const std::string replay = test::MakeReplay(45, 0, 0.5);
    const std::string digest = server::Sha256Hex(replay);
    // Order matters, as most cases share one ticket: the first tells the end, the second must get
    // the same answer, and the third, with another digest, conflicts with it. The "../" case keeps
    // the digest's 64 characters, three of them swapped, so it is refused for what it holds and
    // not for its length.
    struct Case {
        const char* what;
        std::string ticket, install, digest;
        int status;
    } cases[] = {
        {"told", id, Install(1), digest, 200},
        {"told again (a retry)", id, Install(1), digest, 200},
        {"told for another replay", id, Install(1), server::Sha256Hex("other"), 409},
        {"by another install", id, Install(2), digest, 403},
        {"an unknown ticket", std::string(32, 'a'), Install(1), digest, 400},
        {"not a digest", id, Install(1), "../" + digest.substr(3), 400},
        {"an upper-case digest", id, Install(1), std::string(64, 'A'), 400},
    };
    // 0 until the first accepted answer; a retry must then give the same time, not a newer one.
    int64_t ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = server.Post("/v1/tickets/" + c.ticket + "/end",
                                   {{"install", c.install}, {"digest", c.digest}});
        EXPECT_EQ(r.status, c.status) << r.body;
        if (r.status == 200) {
            if (ended == 0) ended = r.Json()["ended"];
            EXPECT_EQ(r.Json()["ended"], ended) << "the first end is kept";
        }
    }
    const auto sent = server.Post(
        "/v1/runs", {{"install", Install(1)}, {"ticket", id}, {"name", "Ann"}, {"replay", replay}});
    ASSERT_EQ(sent.status, 202) << sent.body;
    const auto other = server.Post("/v1/tickets", {{"install", Install(1)}, {"board", "hardcore"}});
    const std::string second = other.Json()["ticket"];
    ASSERT_EQ(server
                  .Post("/v1/runs", {{"install", Install(1)},
                                     {"ticket", second},
                                     {"name", "Ann"},
                                     {"replay", test::MakeReplay(46, 0, 0.5)}})
                  .status,
              202);
    EXPECT_EQ(
        server.Post("/v1/tickets/" + second + "/end", {{"install", Install(1)}, {"digest", digest}})
            .status,
        409)
        << "a ticket whose run was sent takes no end";
    EXPECT_EQ(server.WaitFor(sent.Json()["run"])["rank"], 1);
}

TEST_P(Service, AReplaySubmittedTwiceCountsOnceAndTicketsServeOneRun) {
    Server server(GetParam());
    const std::string replay = test::MakeReplay(4, 0, 0.5);
    // Submit takes a new ticket each time, so a repeat is recognised by the replay and not by its
    // ticket.
    const std::string first = server.Submit(Install(1), replay);
    // Again, and again with a comment: the same run.
    EXPECT_EQ(server.Submit(Install(1), replay), first);
    // The added line changes the bytes, so the match cannot rest on the raw text.
    EXPECT_EQ(server.Submit(Install(1), "# again\n" + replay), first);
    // Another install cannot take it as its own.
    auto ticket = server.Post("/v1/tickets", {{"install", Install(2)}, {"board", "hardcore"}});
    auto taken = server.Post("/v1/runs", {{"install", Install(2)},
                                          {"ticket", ticket.Json()["ticket"]},
                                          {"name", "Thief"},
                                          {"replay", replay}});
    EXPECT_EQ(taken.status, 409);
    // A ticket is for its own install, and for one run.
    const std::string other = test::MakeReplay(5, 0, 0.5);
    // Uses a replay that has not been accepted from anyone, so the answer concerns the ticket,
    // which belongs to Install(2).
    auto stolen = server.Post("/v1/runs", {{"install", Install(3)},
                                           {"ticket", ticket.Json()["ticket"]},
                                           {"name", "Cy"},
                                           {"replay", other}});
    EXPECT_EQ(stolen.status, 403);
    // The two refusals above did not spend the ticket; its own install can still use it.
    auto used = server.Post("/v1/runs", {{"install", Install(2)},
                                         {"ticket", ticket.Json()["ticket"]},
                                         {"name", "Di"},
                                         {"replay", other}});
    EXPECT_EQ(used.status, 202);
    // A replay not sent before, so the conflict comes from the used ticket and not from a
    // duplicate.
    auto again = server.Post("/v1/runs", {{"install", Install(2)},
                                          {"ticket", ticket.Json()["ticket"]},
                                          {"name", "Di"},
                                          {"replay", test::MakeReplay(6, 0, 0.5)}});
    EXPECT_EQ(again.status, 409);
    auto unknown = server.Post("/v1/runs", {{"install", Install(2)},
                                            {"ticket", std::string(32, 'a')},
                                            {"name", "Di"},
                                            {"replay", other}});
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(server.WaitFor(first)["status"], "verified");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Install(1) and Install(2) have one run each; Install(3) had its submission refused.
    EXPECT_EQ(server.Get("/v1/boards/hardcore").Json()["players"], 2);
}

TEST_P(Service, ADailyRunPlaysTheDaysSeedAndCountsOncePerInstall) {
    Server server(GetParam());
    const auto daily = server.Get("/v1/daily").Json();
    EXPECT_EQ(daily["date"], Today());
    EXPECT_EQ(daily["mode"], "hardcore");
    // The seed comes from the service and is checked against DailyChallengeAt, so the replays
    // below are recorded on the seed of the day.
    const uint64_t seed = daily["seed"];
    EXPECT_EQ(seed, DailyChallengeAt(std::time(nullptr)).seed);
    const std::string first = server.Submit(Install(1), test::MakeReplay(seed, 0, 0.5), "daily");
    // Waited for before the second is sent, so this is the run that counts for the day.
    EXPECT_EQ(server.WaitFor(first)["status"], "verified");
    // Half a second more in the menu makes this a different replay; the same one again would give
    // back the first run's id instead of a run rejected as "daily-counted".
    const std::string second = server.Submit(Install(1), test::MakeReplay(seed, 0.5, 0.5), "daily");
    const auto status = server.WaitFor(second);
    EXPECT_EQ(status["status"], "rejected");
    EXPECT_EQ(status["reason"], "daily-counted");
    EXPECT_EQ(server.WaitFor(
                  server.Submit(Install(2), test::MakeReplay(seed, 0.2, 0.5), "daily"))["status"],
              "verified");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const auto board = server.Get("/v1/boards/daily").Json();
    EXPECT_EQ(board["day"], Today());
    EXPECT_EQ(board["players"], 2);
    // A real day without runs gives an empty board; 30 February is no date and gives 400.
    EXPECT_EQ(server.Get("/v1/boards/daily?day=2000-01-01").Json()["players"], 0);
    EXPECT_EQ(server.Get("/v1/boards/daily?day=2000-02-30").status, 400);
    EXPECT_EQ(server.Get("/v1/boards/weekly").status, 400);
}

TEST_P(Service, AnInstallIsForgottenOnlyWithItsSecret) {
    Server server(GetParam());
    const std::string id = server.Submit(Install(1), test::MakeReplay(7, 0, 0.5));
    EXPECT_EQ(server.WaitFor(id)["status"], "verified");
    const std::string key = server::InstallKey(Install(1));
    // The key in the address says which install is meant and the bearer secret proves the right to
    // it: the secret of Install(2) does not open the key of Install(1).
    EXPECT_EQ(server.Delete("/v1/installs/" + key, Install(2)).status, 403);
    EXPECT_EQ(server.Get("/v1/runs/" + id).status, 200);
    const auto forgotten = server.Delete("/v1/installs/" + key, Install(1));
    EXPECT_EQ(forgotten.status, 200);
    EXPECT_EQ(forgotten.Json()["runs"], 1);
    EXPECT_EQ(server.Get("/v1/runs/" + id).status, 404);
    // Read without the usual wait, as nothing in this test has read the board before and left a
    // copy in the cache.
    EXPECT_EQ(server.Get("/v1/boards/hardcore").Json()["players"], 0);
    // The secret is never written down.
    EXPECT_EQ(server.Log().find(Install(1)), std::string::npos);
}

TEST_P(Service, NamesAreCheckedAndEscapedOnThePage) {
    Server server(GetParam());
    // The name holds the characters that HTML escapes, < > & " and ', and a letter outside ASCII
    // that must come through unchanged.
    const std::string id =
        server.Submit(Install(1), test::MakeReplay(8, 0, 0.5), "hardcore", "<b>&\"Zoë'");
    EXPECT_EQ(server.WaitFor(id)["status"], "verified");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const std::string page = server.Get("/?board=hardcore").body;
    EXPECT_NE(page.find("&lt;b&gt;&amp;&quot;Zoë&#39;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("/v1/runs/" + id + "/replay"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);

    auto ticket = server.Post("/v1/tickets", {{"install", Install(2)}, {"board", "hardcore"}});
    // Refused are an empty name, an invisible zero-width space, a line break and 17 letters. The
    // same ticket serves all four, because a refused name does not spend it.
    for (const char* bad : {"", "a\u200bb", "line\nbreak", "abcdefghijklmnopq"}) {
        auto refused = server.Post("/v1/runs", {{"install", Install(2)},
                                                {"ticket", ticket.Json()["ticket"]},
                                                {"name", bad},
                                                {"replay", test::MakeReplay(9, 0, 0.5)}});
        EXPECT_EQ(refused.status, 400) << bad;
    }
    const std::string log = server.Log();
    size_t lines = 0;
    for (size_t at = log.find("name refused"); at != std::string::npos;
         at = log.find("name refused", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << log;
}

TEST_P(Service, CorsAnswersTheConfiguredOriginOnly) {
    Server server(GetParam(), {"--web-origin", "https://play.velkaro.example"});
    EXPECT_EQ(server.Options("/v1/runs", "https://play.velkaro.example").body,
              "https://play.velkaro.example");
    EXPECT_EQ(server.Options("/v1/runs", "https://evil.example").body, "");
    auto get = [&](const std::string& origin) {
        return server.Get("/v1/daily", {{"Origin", origin}});
    };
    // A foreign origin is still answered: CORS is enforced by the browser, which withholds the
    // answer from the page.
    EXPECT_EQ(get("https://evil.example").status, 200);
}

TEST_P(Service, RequestsAreCappedAndRateLimited) {
    Server server(GetParam(), {"--posts-per-minute", "5"});
    // A body past the cap is refused before it is read whole.
    const std::string huge(33u << 20, 'x');
    EXPECT_EQ(server.Post("/v1/runs", {{"replay", huge}}).status, 413);
    // Five posts a minute leave at least three of these eight over; asking for two allows for one
    // more let through as time passes.
    int limited = 0;
    for (int i = 0; i < 8; ++i)
        limited +=
            server.Post("/v1/tickets", {{"install", Install(1)}, {"board", "hardcore"}}).status ==
            429;
    EXPECT_GE(limited, 2);
    EXPECT_NE(server.Log().find("rate limit"), std::string::npos);
    // Reads are not limited.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(server.Get("/v1/boards/hardcore").status, 200);
}

TEST_P(Service, TheAdminCommandRemovesARunOrAName) {
    Server server(GetParam());
    const std::string a =
        server.Submit(Install(1), test::MakeReplay(10, 0, 0.5), "hardcore", "Rude");
    const std::string b =
        server.Submit(Install(2), test::MakeReplay(11, 0, 0.5), "hardcore", "Fine");
    EXPECT_EQ(server.WaitFor(a)["status"], "verified");
    EXPECT_EQ(server.WaitFor(b)["status"], "verified");
    // Runs the server's binary in its admin mode as a separate process on the same database, while
    // the server goes on running.
    auto admin = [&](const std::string& command, const std::string& what) {
        std::vector<std::string> args = {VELKARO_SERVER_BINARY, "admin"};
        for (const std::string& o : server.DatabaseOptions()) args.push_back(o);
        args.push_back(command);
        args.push_back(what);
        return test::RunProgram(args);
    };
    EXPECT_EQ(admin("remove-name", server::InstallKey(Install(1))), 0);
    EXPECT_EQ(admin("remove-run", b), 0);
    // The exit codes differ: 0 for a removal, 1 when the run is already gone, 2 for an id that
    // cannot be one.
    EXPECT_EQ(admin("remove-run", b), 1);
    EXPECT_EQ(admin("remove-run", "'; DROP TABLE runs; --"), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const auto board = server.Get("/v1/boards/hardcore").Json();
    // Removing a run drops its entry; removing a name keeps the entry with an empty name, which
    // the page shows as "(name removed)".
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["name"], "");
    EXPECT_NE(server.Get("/?board=hardcore").body.find("(name removed)"), std::string::npos);
}

TEST(ServiceCommandLine, BadOptionsStopBeforeAnythingIsWritten) {
    test::Scratch scratch;
    const std::string data = scratch.Path() + "/data";
    // Among them: no database at all, two databases at once, an address without a host, a port
    // above 65535, an option without its value and an admin command without its argument. Each
    // list must make the program stop by itself: RunProgram has no time limit, so a list the
    // server accepts would keep the test waiting.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--data", data, "--database", "postgresql://127.0.0.1/x"},
        {"--data", data, "--listen", "8018"},
        {"--data", data, "--listen", "127.0.0.1:99999"},
        {"--data", data, "--role", "boss"},
        {"--data", data, "--workers", "0"},
        {"--data", data, "--verify-cpu-seconds", "many"},
        {"--data", data, "--bogus", "1"},
        {"--data", data, "--board-database", "postgresql://127.0.0.1/x"},
        {"--data"},
        {"admin", "--data", data, "remove-run"},
        {"admin", "--data", data, "forget-everything", std::string(32, 'a')},
    };
    for (const auto& args : bad) {
        std::vector<std::string> command = {VELKARO_SERVER_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        std::string line;
        for (const std::string& a : args) line += a + " ";
        // 2 is the program's own answer to bad usage; a program that could not be run would give
        // 127, and one killed by a signal -1.
        EXPECT_EQ(test::RunProgram(command), 2) << line;
        EXPECT_FALSE(std::filesystem::exists(data)) << line;
    }
}

// Names each half after its backend, as in
// Backends/Service.CorsAnswersTheConfiguredOriginOnly/Sqlite. GoogleTest takes letters, digits and
// underscores in such names, and no two may be the same.
INSTANTIATE_TEST_SUITE_P(Backends, Service, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return test::BackendName(info.param); });

}  // namespace
