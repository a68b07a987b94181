// The score service's own rules, without a server: names, request bodies, the replay
// checks a run must pass before it is replayed, the clock rule and the replay digest.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Extensions.h"
#include "app/Replay.h"
#include "server/Checks.h"
#include "server/Crypto.h"
#include "server/Names.h"
#include "server/Requests.h"
#include "server/Verify.h"

namespace {

using server::Board;

TEST(ServerNames, AcceptedNamesComeBackInNfcAndRefusedOnesSayWhy) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"Ann", "Ann"},
        {"José", "Jos\xC3\xA9"},
        {"Jose\xCC\x81", "Jos\xC3\xA9"},                           // e + combining acute becomes é
        {"\xD0\x90\xD0\xBD\xD1\x8F", "\xD0\x90\xD0\xBD\xD1\x8F"},  // Аня
        {"\xE6\x98\x9F\xE8\x88\xB0", "\xE6\x98\x9F\xE8\x88\xB0"},  // 星舰
        {"\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x9C", "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x9C"},  // राज
        {"Ann Lee", "Ann Lee"},
        {"abcdefghijklmnop", "abcdefghijklmnop"},  // 16
        {"abcdefghijklmnopq", nullptr},            // 17
        {"", nullptr},
        {" Ann", nullptr},
        {"Ann ", nullptr},
        {"An\tn", nullptr},
        {"An\nn", nullptr},
        {"An\x7Fn", nullptr},
        {"A\xE2\x80\x8B"
         "nn",
         nullptr},  // zero-width space
        {"A\xE2\x80\xAE"
         "nn",
         nullptr},                  // right-to-left override
        {"A\xC2\xA0nn", nullptr},   // no-break space
        {"\xE3\x85\xA4", nullptr},  // Hangul filler, invisible
        {"\xEE\x80\x80", nullptr},  // private use
        {"An\xFFn", nullptr},       // not UTF-8
        {"An\xC3", nullptr},        // cut UTF-8
        {"\xED\xA0\x80", nullptr},  // a surrogate in UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stored;
        const std::string why = server::CheckName(c.name, stored);
        if (c.stored) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(stored, c.stored);
        } else {
            EXPECT_NE(why, "");
        }
    }
}

TEST(ServerRequests, RunBodiesAreReadWithTheirCaps) {
    const std::string ticket = std::string(32, 'a');
    auto body = [&](const std::string& replay, const std::string& name, const std::string& install,
                    const std::string& t) {
        return nlohmann::json{
            {"replay", replay}, {"ticket", t}, {"name", name}, {"install", install}}
            .dump();
    };
    struct Case {
        std::string body;
        bool ok;
    } cases[] = {
        {body("velkaro-replay 1\n", "Ann", "install-0123456789", ticket), true},
        {body("velkaro-replay 1\n", "Ann", "short", ticket), false},
        {body("velkaro-replay 1\n", "Ann", "install-0123456789!", ticket), false},
        {body("velkaro-replay 1\n", "Ann", "install-0123456789", "nope"), false},
        {body("velkaro-replay 1\n", "", "install-0123456789", ticket), false},
        {body(std::string("a\0b", 3), "Ann", "install-0123456789", ticket), false},
        {body(std::string(server::kMaxReplayBytes + 1, 'x'), "Ann", "install-0123456789", ticket),
         false},
        {R"({"replay": 5, "ticket": "x", "name": "Ann", "install": "install-0123456789"})", false},
        {R"({"ticket": ")" + ticket + R"(", "name": "Ann", "install": "install-0123456789"})",
         false},
        {"[1, 2]", false},
        {"{\"replay\": \"", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 120));
        server::RunRequest run;
        EXPECT_EQ(server::ParseRunRequest(c.body, run).empty(), c.ok);
    }
    server::TicketRequest t;
    EXPECT_EQ(server::ParseTicketRequest(R"({"install":"install-0123456789","board":"daily"})", t),
              "");
    EXPECT_EQ(t.board, Board::Daily);
    EXPECT_NE(server::ParseTicketRequest(R"({"install":"install-0123456789","board":"relax"})", t),
              "");
}

TEST(ServerRequests, AReplayIsKnownByItsLinesNotItsCommentsOrSpacing) {
    const std::string replay = "velkaro-replay 1\nseed 5\n1 frame 0.016666668\nend 1 abc\n";
    const std::string digest = server::ReplayDigest(replay);
    EXPECT_EQ(server::ReplayDigest("# mine now\nvelkaro-replay  1\r\n\nseed 5\n1 frame "
                                   "0.016666668\n  # again\nend 1 abc"),
              digest);
    EXPECT_NE(server::ReplayDigest("velkaro-replay 1\nseed 6\n1 frame 0.016666668\nend 1 abc\n"),
              digest);
    EXPECT_EQ(server::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A replay as a recording writes it, with the lines a case changes.
struct ReplayCase {
    const char* what;
    std::string header;  // after the seed line
    std::string body;    // the frame lines
    Board board;
    const char* reason;  // "" : passes
};

std::string Frames(int count, const char* dt = "0.016666668") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + " frame " + dt + "\n";
    return text;
}

TEST(ServerChecks, OnlyWhatAPlayersGameRecordsPasses) {
    app::RegisterExtensions();
    const std::string tap = "2 do pointer down 270 440\n2 frame 0.016666668\n";
    const ReplayCase cases[] = {
        {"a plain recording", "option quiet\n", Frames(5), Board::Hardcore, ""},
        {"pointer and key verbs", "",
         "1 frame 0.016666668\n2 do pointer down 1 2\n2 frame "
         "0.016666668\n3 do key left down\n3 frame 0.016666668\n",
         Board::Hardcore, ""},
        {"events", "", "1 frame 0.016666668\n1 event pointer-down 270 700\n1 event background\n",
         Board::Hardcore, ""},
        {"the day's seed", "", Frames(3), Board::Daily, ""},
        {"start verb", "", "1 frame 0.016666668\n2 do start hardcore\n2 frame 0.016666668\n",
         Board::Hardcore, "verb"},
        {"press verb", "", "1 do press ButtonNewGame\n1 frame 0.016666668\n", Board::Hardcore,
         "verb"},
        {"kill verb", "", "1 frame 0.016666668\n2 do kill\n2 frame 0.016666668\n", Board::Hardcore,
         "verb"},
        {"loot verb", "", "1 do loot WeaponRocketSalvo\n1 frame 0.016666668\n", Board::Hardcore,
         "verb"},
        {"autopilot verb", "", "1 do autopilot on\n1 frame 0.016666668\n", Board::Hardcore, "verb"},
        {"ad verb", "", "1 do ad VideoAdsCallBack\n1 frame 0.016666668\n", Board::Hardcore, "verb"},
        {"continue verb after the last frame", "", Frames(2) + "3 do continue\n", Board::Hardcore,
         "verb"},
        {"autopilot option", "option autopilot\n", Frames(2), Board::Hardcore, "option"},
        {"start option", "option start hardcore\n", Frames(2), Board::Hardcore, "option"},
        {"skipped video", "option skip-ad-video\n", Frames(2), Board::Hardcore, "option"},
        {"a frame too long", "", "1 frame 0.016666668\n2 frame 0.5\n", Board::Hardcore,
         "frame-time"},
        {"frames too short for a display", "", Frames(9, "0.001"), Board::Hardcore, "frame-time"},
        {"slow frames as a rule", "", Frames(9, "0.05"), Board::Hardcore, "frame-time"},
        {"a 240 Hz display", "", Frames(9, "0.004166667"), Board::Hardcore, ""},
        {"another day's seed", "", Frames(3), Board::Daily, "seed"},
        {"cut short", "", Frames(3) + "#no end\n", Board::Hardcore, "cut-short"},
        {"a huge screen", "screen 100000 960 160\n", Frames(2), Board::Hardcore, "screen"},
        {"a huge screen later", "", Frames(1) + "1 event screen-size 540 90000 160\n",
         Board::Hardcore, "screen"},
        {"a 4K screen", "screen 2160 3840 480\n", Frames(2), Board::Hardcore, ""},
        {"no frames", "", "", Board::Hardcore, "no-game"},
        {"a Hardcore run of its own", "run hardcore\n", Frames(3), Board::Hardcore, ""},
        {"a daily run of its ticket's day", "run daily 2027-01-04\n", Frames(3), Board::Daily, ""},
        {"a Hardcore run on the daily board", "run hardcore\n", Frames(3), Board::Daily, "kind"},
        {"a daily run on the Hardcore board", "run daily 2027-01-04\n", Frames(3), Board::Hardcore,
         "kind"},
        {"a daily run of another day", "run daily 2027-01-03\n", Frames(3), Board::Daily, "day"},
        {"a run with the advertising option", "option ads nofill\nrun hardcore\n", Frames(3),
         Board::Hardcore, "option"},
        {"a run with the day as an option too", "option daily 2027-01-04\nrun daily 2027-01-04\n",
         Frames(3), Board::Daily, "option"},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool daySeed = std::string(c.what) == "the day's seed" ||
                             std::string(c.header).find("run daily") != std::string::npos;
        std::string text = "velkaro-replay 1\nversion 0.1.0\ncontent 1\nseed " +
                           std::string(daySeed ? "42" : "7") + "\n" + c.header + c.body;
        const bool cut = std::string(c.reason) == "cut-short";
        if (!cut) {
            int frames = 0;
            for (size_t at = text.find(" frame "); at != std::string::npos;
                 at = text.find(" frame ", at + 1))
                ++frames;
            text += "end " + std::to_string(frames) + " 1\n";
        }
        app::ReplayFile file;
        std::string error;
        ASSERT_TRUE(app::ReplayFile::Parse(text, "r", file, error)) << error;
        server::Expectation expected;
        expected.board = c.board;
        expected.version = "0.1.0";
        if (c.board == Board::Daily) {
            expected.seed = 42;
            expected.day = 20822;  // 2027-01-04
        }
        const auto refusal = server::CheckReplay(file, expected);
        if (std::string(c.reason).empty())
            EXPECT_FALSE(refusal) << refusal->reason << ": " << refusal->detail;
        else
            EXPECT_EQ(refusal ? refusal->reason : "", c.reason);
    }
    // Another version of the game.
    app::ReplayFile file;
    std::string error;
    ASSERT_TRUE(app::ReplayFile::Parse(
        "velkaro-replay 1\nversion 0.0.9\nseed 1\n1 frame 0.016666668\nend 1 1\n", "r", file,
        error));
    server::Expectation expected;
    expected.version = "0.1.0";
    EXPECT_EQ(server::CheckReplay(file, expected)->reason, "version");
}

TEST(ServerChecks, TheClockBoundsTheGameTimeOfARunOnBothSides) {
    struct Case {
        double game, wall;
        bool ok;
    } cases[] = {
        {0.5, 0.01, true},  // a short game sent at once
        {60, 60.5, true},   // as played
        {60, 70, true},     // the menu after it and the upload
        {61.2, 60, false},  // more play than time passed: recorded before its ticket
        {600, 640, true},   // 10 s + 5 % of 640 s = 42 s short at most
        {600, 660, false},  // 60 s short: the game ran 9 % slow
        {300, 600, false},  // half speed
        {3600, 3600 * 1.05 + 10 - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.game) + " in " + std::to_string(c.wall));
        const auto refusal = server::CheckClock(c.game, c.wall);
        EXPECT_EQ(!refusal, c.ok);
        if (refusal) {
            EXPECT_EQ(refusal->reason, "clock");
        }
    }
}

// The clock is held to the run's told end when there is one; without it, a run sent late is
// kept but unranked, while one ahead of the clock, or short of its told end, is refused.
TEST(ServerChecks, ARunIsHeldToItsToldEndAndUnrankedWhenSentLateWithoutOne) {
    using Kind = server::ClockVerdict::Kind;
    struct Case {
        const char* what;
        double game;
        std::optional<double> ended;
        double submitted, slack;
        Kind kind;
        const char* reason;
    } cases[] = {
        {"told at once, sent a day later", 300, 301, 86400, 10, Kind::Ranked, ""},
        {"told at once, sent at once", 300, 301, 302, 10, Kind::Ranked, ""},
        {"not told, sent at once", 300, std::nullopt, 305, 10, Kind::Ranked, ""},
        {"not told, sent after an outage", 300, std::nullopt, 400, 10, Kind::Late, "late"},
        {"not told, a short slack", 30, std::nullopt, 33, 1, Kind::Late, "late"},
        {"told, the game slowed down", 300, 400, 401, 10, Kind::Refused, "clock"},
        {"told before it could have ended", 300, 200, 401, 10, Kind::Refused, "clock"},
        {"not told, more play than time", 300, std::nullopt, 200, 10, Kind::Refused, "clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const server::ClockVerdict verdict =
            server::JudgeClock(c.game, c.ended, c.submitted, c.slack);
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(verdict.refusal.reason, c.reason);
        if (c.kind != Kind::Ranked) {
            EXPECT_FALSE(verdict.refusal.detail.empty());
        }
    }
}

}  // namespace
