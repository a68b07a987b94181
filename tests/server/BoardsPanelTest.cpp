// The boards in the game against the score service on SQLite: a headless game opens the
// panel through the harness's verbs and shows what the service holds (the entries, the
// player's own rank, the daily card's rank line), or the state it is in when online scores
// are off or the service cannot be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <httplib.h>

#include "ServerFixture.h"
#include "game/DailySeed.h"
#include "game/OnlineSettings.h"
#include "server/Crypto.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSecret(64, 'b');

// A headless game running `script` on the data folder `data`; its state dump at the end.
json Play(const test::Scratch& scratch, const std::string& data, const std::string& script) {
    std::ofstream(scratch.Path() + "/script.txt") << script;
    const std::string dump = scratch.Path() + "/dump.json";
    fs::remove(dump);
    EXPECT_EQ(test::RunProgram({VELKARO_BINARY, "--headless", "--quiet", "--data-dir", data,
                                "--script", scratch.Path() + "/script.txt", "--dump", dump}),
              0)
        << "a refused verb: the service did not answer in time";
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// The same in English on a fresh data folder that holds `online` as online.json (none
// when null).
json RunGame(const test::Scratch& scratch, const json& online, const std::string& script) {
    const std::string data = scratch.Path() + "/data";
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data + "/preferences.json") << R"({"Language": 2})";
    if (!online.is_null()) std::ofstream(data + "/online.json") << online.dump();
    return Play(scratch, data, script);
}

// Every file under `folder` with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

json Online(int port, bool enabled) {
    return {{"enabled", enabled},
            {"name", "Nova-49"},
            {"server", "http://127.0.0.1:" + std::to_string(port)},
            {"install", kSecret}};
}

bool Visible(const json& dump, const std::string& panel) {
    for (const json& v : dump["ui"]["visible"])
        if (v == panel) return true;
    return false;
}

std::string Label(const json& dump, const std::string& name) {
    return dump["ui"]["labels"].value(name, std::string("(none)"));
}

TEST(BoardsPanel, ShowsTheBoardsEntriesAndThePlayersOwnRank) {
    test::Server server(test::Backend::Sqlite);
    // Another player's run and the player's own, both verified.
    const std::string runs[] = {
        server.Submit(std::string(64, 'a'), test::MakeReplay(5, 0, 0.5), "hardcore", "Ann"),
        server.Submit(kSecret, test::MakeReplay(6, 0, 0.5), "hardcore", "Nova-49")};
    for (const std::string& run : runs) {
        const json verdict = server.WaitFor(run);
        ASSERT_EQ(verdict["status"], "verified") << verdict.dump();
    }
    // The service keeps a board for a second before it reads it again.
    json board;
    for (int i = 0; i < 100 && board["entries"].size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        board = server.Get("/v1/boards/hardcore").Json();
    }
    ASSERT_EQ(board["entries"].size(), 2u) << board.dump();

    test::Scratch scratch;
    const json dump = RunGame(scratch, Online(server.Port(), true),
                              "at 0.2 boards open hardcore\n"
                              "at 0.3 boards wait\n"
                              "at 0.4 quit\n");
    ASSERT_TRUE(dump.is_object());
    EXPECT_TRUE(Visible(dump, "PanelBoards"));
    EXPECT_EQ(Label(dump, "TextBoardsState"), "");
    // Each row as the service ranks it; the player's own rank under them.
    for (size_t i = 0; i < 2; ++i) {
        const json& e = board["entries"][i];
        const std::string row = std::to_string(i + 1);
        EXPECT_EQ(Label(dump, "TextBoardsRank" + row), std::to_string(e["rank"].get<int64_t>()));
        EXPECT_EQ(Label(dump, "TextBoardsName" + row), e["name"].get<std::string>());
        EXPECT_EQ(Label(dump, "TextBoardsScore" + row), std::to_string(e["score"].get<int64_t>()));
        if (e["name"] == "Nova-49") {
            EXPECT_EQ(Label(dump, "TextBoardsYou"),
                      "Your rank: " + std::to_string(e["rank"].get<int64_t>()) + " · " +
                          std::to_string(e["score"].get<int64_t>()));
        }
    }
    EXPECT_NE(Label(dump, "TextBoardsName1"), Label(dump, "TextBoardsName2"));
}

TEST(BoardsPanel, SaysWhyABoardCannotBeShown) {
    test::Server server(test::Backend::Sqlite);
    const int port = server.Port();
    struct {
        const char* what;
        json online;
        bool stopped;
        const char* board;
        const char* state;
        const char* dailyRank;
    } const cases[] = {
        {"online scores off", Online(port, false), false, "hardcore",
         "Online scores are off. Turn them on to send your runs and see the boards.", ""},
        {"never turned on", nullptr, false, "daily",
         "Online scores are off. Turn them on to send your runs and see the boards.", ""},
        {"an empty board", Online(port, true), false, "daily",
         "No runs on this board yet. Be the first!", "Not on today's board yet"},
        {"the service down", Online(port, true), true, "hardcore",
         "Can't reach the score service. Check your connection and try again.",
         "Rank today: service unreachable"},
    };
    test::Scratch scratch;
    for (const auto& c : cases) {
        if (c.stopped) server.Stop();
        const json dump =
            RunGame(scratch, c.online,
                    "at 0.2 press ButtonDaily\n"
                    "at 0.3 boards wait\n"
                    "at 0.4 dump " +
                        scratch.Path() + "/card.json\n" + "at 0.5 boards open " + c.board +
                        "\n"
                        "at 0.6 boards wait\n"
                        "at 0.7 quit\n");
        ASSERT_TRUE(dump.is_object()) << c.what;
        EXPECT_TRUE(Visible(dump, "PanelBoards")) << c.what;
        EXPECT_EQ(Label(dump, "TextBoardsState"), c.state) << c.what;
        std::ifstream card(scratch.Path() + "/card.json");
        const json atCard = json::parse(card, nullptr, false);
        EXPECT_EQ(Label(atCard, "TextDailyRank"), c.dailyRank) << c.what;
    }
}

// Today's daily run, sent and verified: the daily card shows its rank, and the daily board
// holds it.
TEST(BoardsPanel, TheDailyCardShowsTheRankToday) {
    test::Server server(test::Backend::Sqlite);
    test::Scratch scratch;
    // The day's run as a player starts it: taps on the menu's Daily challenge button and on
    // the card's Start button (540 x 960 pixels), then a finger moving the ship.
    const std::string recorded = scratch.Path() + "/daily.replay";
    std::ofstream(scratch.Path() + "/record.txt") << "at 0.2 pointer down 270 842\n"
                                                     "at 0.25 pointer up 270 842\n"
                                                     "at 0.4 pointer down 270 622\n"
                                                     "at 0.45 pointer up 270 622\n"
                                                     "at 0.6 pointer down 270 800\n"
                                                     "at 0.8 pointer move 120 800\n"
                                                     "at 1 quit\n";
    fs::create_directories(scratch.Path() + "/recording");
    const uint64_t seed = DailyChallengeAt(int64_t(std::time(nullptr))).seed;
    ASSERT_EQ(test::RunProgram({VELKARO_BINARY, "--headless", "--quiet", "--seed",
                                std::to_string(seed), "--data-dir", scratch.Path() + "/recording",
                                "--script", scratch.Path() + "/record.txt", "--record", recorded}),
              0);
    std::ifstream in(recorded);
    std::stringstream replay;
    replay << in.rdbuf();
    const json verdict = server.WaitFor(server.Submit(kSecret, replay.str(), "daily", "Nova-49"));
    ASSERT_EQ(verdict["status"], "verified") << verdict.dump();

    const json dump = RunGame(scratch, Online(server.Port(), true),
                              "at 0.2 press ButtonDaily\n"
                              "at 0.3 boards wait\n"
                              "at 0.4 dump " +
                                  scratch.Path() + "/card.json\n" +
                                  "at 0.5 boards open daily\n"
                                  "at 0.6 boards wait\n"
                                  "at 0.7 quit\n");
    std::ifstream card(scratch.Path() + "/card.json");
    EXPECT_EQ(Label(json::parse(card, nullptr, false), "TextDailyRank"), "Your rank today: 1");
    EXPECT_EQ(Label(dump, "TextBoardsName1"), "Nova-49");
    EXPECT_EQ(Label(dump, "TextBoardsYou"),
              "Your rank: 1 · " + std::to_string(verdict["score"].get<int64_t>()));
}

// A player with a game in progress watches a verified run from the board: it plays to its
// end, the board comes back, and the player's data folder is byte for byte what the same
// session without the watching leaves.
TEST(BoardsPanel, AWatchedRunPlaysToItsEndAndLeavesThePlayersStateAsItWas) {
    test::Server server(test::Backend::Sqlite);
    const std::string run =
        server.Submit(std::string(64, 'a'), test::MakeReplay(7, 0, 0.5), "hardcore", "Ann");
    ASSERT_EQ(server.WaitFor(run)["status"], "verified");

    test::Scratch scratch;
    // A game of Relax left in the middle: a saved game, bests and preferences.
    RunGame(scratch, Online(server.Port(), true), "at 0.2 start relax\nat 3 pause\nat 3.1 quit\n");
    const std::string data = scratch.Path() + "/data";
    const auto before = Files(data);
    ASSERT_GT(before.size(), 1u);
    const std::string control = scratch.Path() + "/control";
    fs::copy(data, control, fs::copy_options::recursive);

    const std::string opened = "at 0.2 boards open hardcore\nat 0.3 boards wait\n";
    const json watched = Play(scratch, data,
                              opened +
                                  "at 0.4 boards watch 1\n"
                                  "at 0.5 boards wait\n"
                                  "at 0.6 quit\n");
    ASSERT_TRUE(watched.is_object());
    EXPECT_TRUE(Visible(watched, "PanelBoards"));
    EXPECT_EQ(Label(watched, "TextBoardsState"), "") << "the board again, nothing refused";
    EXPECT_EQ(Label(watched, "TextBoardsName1"), "Ann");
    Play(scratch, control, opened + "at 0.6 quit\n");
    EXPECT_EQ(Files(data), Files(control));
}

// A replay that is not this game's, as a board could send it: refused with a message, the
// player's files untouched.
TEST(BoardsPanel, ADamagedOrForeignReplayIsRefusedWithAMessage) {
    const std::string good = test::MakeReplay(8, 0, 0.5);
    auto Swap = [&](const std::string& key, const std::string& value) {
        const size_t at = good.find("\n" + key + " ");
        const size_t end = good.find('\n', at + 1);
        return good.substr(0, at + 1) + key + " " + value + good.substr(end);
    };
    const std::string refused =
        "This replay can't be played: it is damaged or from another version of the game.";
    struct {
        const char* what;
        int status;
        std::string replay;
        std::string message;
    } const cases[] = {
        {"damaged", 200, "velkaro-replay 1\nseed 4\n1 frame many\n", refused},
        {"cut short", 200, good.substr(0, good.rfind("\nend ") + 1), refused},
        {"another version", 200, Swap("version", "0.0.1"), refused},
        {"other content", 200, Swap("content", "0123456789abcdef"), refused},
        {"not a replay at all", 200, "<html>hello</html>", refused},
        {"no more on the service", 404, R"({"error": "no verified run has this id"})",
         "This run is no longer on the score service."},
    };
    for (const auto& c : cases) {
        httplib::Server fake;
        fake.Get("/v1/boards/hardcore", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"entries": [{"rank": 1, "name": "Ann", "score": 10, "level": 1,)"
                          R"( "run": "0123456789abcdef0123456789abcdef"}], "you": null})",
                          "application/json");
        });
        fake.Get(R"(/v1/runs/(\w+)/replay)", [&](const httplib::Request&, httplib::Response& r) {
            r.status = c.status;
            r.set_content(c.replay, "text/plain");
        });
        const int port = fake.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { fake.listen_after_bind(); });
        test::Scratch scratch;
        const json dump =
            RunGame(scratch, Online(port, true),
                    "at 0.2 boards open hardcore\nat 0.3 boards wait\n"
                    "at 0.4 boards watch 1\nat 0.5 boards wait\n"
                    "at 0.6 dump " +
                        scratch.Path() + "/refused.json\nat 0.7 key back\nat 0.8 quit\n");
        fake.stop();
        serving.join();
        std::ifstream in(scratch.Path() + "/refused.json");
        const json shown = json::parse(in, nullptr, false);
        EXPECT_EQ(Label(shown, "TextBoardsState"), c.message) << c.what;
        // Back from the message: the board again.
        EXPECT_EQ(Label(dump, "TextBoardsState"), "") << c.what;
        EXPECT_TRUE(Visible(dump, "PanelBoards")) << c.what;
    }
}

// The game finds its own entry by the key it works out itself: the service's.
TEST(BoardsPanel, TheGamesInstallKeyIsTheServicesForAnySecret) {
    for (const std::string& secret :
         {kSecret, std::string(64, '0'), server::RandomHex(32), std::string(200, 'x')})
        EXPECT_EQ(OnlineSettings::InstallKeyOf(secret), server::InstallKey(secret)) << secret;
}

}  // namespace
