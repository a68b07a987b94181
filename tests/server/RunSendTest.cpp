// The game and the score service end to end: a headless game (at a window's pace, its ship
// steered by a finger from its script) plays Hardcore and daily runs against velkaro-server
// on SQLite on loopback, sends them, and the service verifies them and ranks them on its
// boards; a run with autopilot and forged copies of a verified run are rejected with their
// reasons; a service stopped while the game runs leaves the run waiting in the data folder
// until it is back; and with online scores off the game makes no request at all.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "game/DailySeed.h"
#include "game/OnlineSettings.h"
#include "game/Sha256.h"
#include "server/Crypto.h"

namespace fs = std::filesystem;

namespace {

using test::ReadAll;

const std::string kSecret(64, 'c');

// A finger that holds the ship and swings it from side to side for `play` seconds, then
// takes it up among the enemies (the finger stays down), where it meets its end soon.
void Swing(std::ostringstream& script, double at, double play) {
    script << "at " << at << " pointer down 270 800\n";
    int step = 0;
    for (double t = at + 0.2; t < at + play; t += 0.25, ++step)
        script << "at " << t << " pointer move " << (step % 2 ? 420 : 120) << " 800\n";
    script << "at " << at + play << " pointer move 270 950\n";
}

// The lines that take the menu to a Hardcore run by the finger (New Game, then Hardcore),
// then the finger's swing.
void HardcoreByFinger(std::ostringstream& script, double at, double play) {
    script << "at " << at << " pointer down 270 440\n"
           << "at " << at + 0.05 << " pointer up 270 440\n"
           << "at " << at + 0.3 << " pointer down 270 730\n"
           << "at " << at + 0.35 << " pointer up 270 730\n";
    Swing(script, at + 0.6, play);
}

// A game of its own: a data folder with online scores on (or off) for `server`.
class Game {
public:
    Game(const std::string& folder, const std::string& server, bool on) : folder_(folder) {
        fs::create_directories(folder_ + "/data");
        const nlohmann::json online = {
            {"enabled", on}, {"name", "Ann"}, {"server", server}, {"install", kSecret}};
        std::ofstream(folder_ + "/data/online.json") << online.dump();
        fs::permissions(folder_ + "/data/online.json",
                        fs::perms::owner_read | fs::perms::owner_write);
    }
    ~Game() { Wait(); }

    // Starts the game headless, at a window's pace, on `script`; it quits at its end.
    void Start(const std::string& script, const std::vector<std::string>& extra = {}) {
        std::ofstream(folder_ + "/script.txt") << script;
        std::vector<std::string> args = {VELKARO_BINARY,    "--headless", "--pace",
                                         "--seed",          "21",         "--data-dir",
                                         folder_ + "/data", "--script",   folder_ + "/script.txt",
                                         "--log",           Log()};
        for (const std::string& e : extra) args.push_back(e);
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    // Waits for the game to end (the script quits it); its exit code.
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits (at most a minute) until the game's log holds `line`.
    bool AwaitLog(const std::string& line) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadAll(Log()).find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string Log() const { return folder_ + "/log.txt"; }
    std::vector<std::string> Waiting() const {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder_ + "/data/outbox", ec))
            files.push_back(e.path().string());
        return files;
    }

private:
    std::string folder_;
    pid_t pid_ = -1;
};

std::string Address(const test::Server& server) {
    return "http://127.0.0.1:" + std::to_string(server.Port());
}

// This install's entry on a board, or null.
nlohmann::json Mine(const test::Server& server, const std::string& board) {
    const nlohmann::json page =
        server.Get("/v1/boards/" + board + "?install=" + server::InstallKey(kSecret)).Json();
    return page.is_object() && page.contains("you") ? page["you"] : nlohmann::json();
}

// A Hardcore run with the autopilot on is refused for it; the same session's next Hardcore
// run, after a settings change, is verified and ranked; a daily run played on a day given
// with --daily (today's) is verified on the daily board. Forged copies of the verified run
// are refused with their reasons.
TEST(RunsSent, AGamesRunsAreVerifiedAndRankedAndForgedOnesRefused) {
    test::Server server(test::Backend::Sqlite);
    test::Scratch scratch;
    Game game(scratch.Path(), Address(server), true);
    std::ostringstream script;
    script << "at 0.3 press btnNewGame\n"
           << "at 0.5 press ButtonStartHardcore\n"
           << "at 0.8 autopilot on\n"
           << "at 1.2 autopilot off\n"
           << "at 1.3 kill\n"
           << "at 5.0 press btnSettings\n"
           << "at 5.2 slider SliderMusic 0.2\n"
           << "at 5.4 press ButtonCloseSettings\n";
    HardcoreByFinger(script, 5.6, 15);
    script << "at 45 press ButtonDaily\n"
           << "at 45.3 press ButtonDailyStart\n";
    Swing(script, 45.6, 15);
    script << "at 95 quit\n";
    const std::string today = DailyChallengeAt(int64_t(std::time(nullptr))).Date();
    game.Start(script.str(), {"--daily", today});
    ASSERT_TRUE(game.AwaitLog("online: the run is rejected: verb")) << ReadAll(game.Log());
    EXPECT_NE(ReadAll(game.Log()).find("'autopilot' is not an input a player makes"),
              std::string::npos);
    ASSERT_TRUE(game.AwaitLog("online: the run is verified")) << ReadAll(game.Log());
    const nlohmann::json hardcore = Mine(server, "hardcore");
    ASSERT_TRUE(hardcore.is_object()) << server.Get("/v1/boards/hardcore").body;
    EXPECT_EQ(hardcore["rank"], 1);
    EXPECT_EQ(hardcore["name"], "Ann");
    EXPECT_NE(ReadAll(game.Log())
                  .find("online: the run is verified: score " +
                        std::to_string(hardcore["score"].get<int64_t>()) + ", rank 1"),
              std::string::npos)
        << ReadAll(game.Log());
    ASSERT_EQ(game.Wait(), 0);
    const nlohmann::json daily = Mine(server, "daily");
    ASSERT_TRUE(daily.is_object()) << ReadAll(game.Log()) << server.Log();
    EXPECT_EQ(daily["rank"], 1);
    EXPECT_TRUE(game.Waiting().empty());

    // The verified run's own replay, as the service keeps it, edited.
    const std::string replay =
        server.Get("/v1/runs/" + hardcore["run"].get<std::string>() + "/replay").body;
    ASSERT_NE(replay.find("\nrun hardcore\n"), std::string::npos) << replay;
    const size_t end = replay.rfind("\nend ");
    ASSERT_NE(end, std::string::npos);
    const size_t firstInput = replay.find(" do pointer ");
    ASSERT_NE(firstInput, std::string::npos);
    const size_t lineStart = replay.rfind('\n', firstInput) + 1;
    const std::string frame = replay.substr(lineStart, firstInput - lineStart);
    struct Forgery {
        const char* what;
        std::string replay;
        const char* board;
        const char* reason;
    };
    std::string otherEnd = replay.substr(0, end) + "\nend " +
                           replay.substr(end + 5, replay.find(' ', end + 5) - end - 5) +
                           " 123456789abcdef\n";
    std::string withAutopilot = replay;
    withAutopilot.insert(lineStart, frame + " do autopilot on\n");
    std::string withOption = replay;
    withOption.insert(withOption.find("\nrun hardcore\n") + 1, "option start hardcore\n");
    // The service takes a replay once: a copy for another board differs in its first frame.
    std::string otherBoard = replay;
    otherBoard.replace(otherBoard.find("\n1 frame 0.016666668\n"), 21, "\n1 frame 0.016666666\n");
    std::string asDaily = replay;
    asDaily.replace(asDaily.find("\nrun hardcore\n"), 14, "\nrun daily " + today + "\n");
    const Forgery forgeries[] = {
        {"an end state (and with it the score) edited", otherEnd, "hardcore", "diverged"},
        {"the autopilot put in", withAutopilot, "hardcore", "verb"},
        {"a game option beside its run", withOption, "hardcore", "option"},
        {"a Hardcore run sent to the daily board", otherBoard, "daily", "kind"},
        {"a Hardcore run relabelled as the day's", asDaily, "daily", "seed"},
    };
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.what);
        const std::string run = server.Submit(std::string(64, 'd'), f.replay, f.board, "Eve");
        ASSERT_FALSE(run.empty());
        const nlohmann::json result = server.WaitFor(run);
        EXPECT_EQ(result["status"], "rejected");
        EXPECT_EQ(result["reason"], f.reason) << result.dump();
    }
}

// The service stops while a run is played: the game plays on, the run waits in the data
// folder when it ends, and it is sent (and verified) once the service is back.
TEST(RunsSent, ARunWaitsWhileTheServiceIsDownAndIsSentWhenItIsBack) {
    test::Server server(test::Backend::Sqlite);
    server.keepPort = true;
    test::Scratch scratch;
    Game game(scratch.Path(), Address(server), true);
    std::ostringstream script;
    HardcoreByFinger(script, 0.3, 15);
    script << "at 50 quit\n";
    game.Start(script.str());
    ASSERT_TRUE(game.AwaitLog("online: the run has its ticket")) << ReadAll(game.Log());
    server.Stop();
    ASSERT_TRUE(game.AwaitLog("online: the service cannot be reached")) << ReadAll(game.Log());
    EXPECT_EQ(game.Waiting().size(), 1u);
    server.Start();
    ASSERT_TRUE(game.AwaitLog("online: the run is verified")) << ReadAll(game.Log());
    EXPECT_TRUE(game.Waiting().empty());
    EXPECT_EQ(Mine(server, "hardcore")["rank"], 1);
    EXPECT_EQ(game.Wait(), 0);
}

// The service is down when a run ends and comes back well after: the run's end could not be
// told, and the run, sent late, is verified but unranked (the screen says why) and kept off
// the board, not refused. The service's slack is one second here, so "well after" is seconds.
TEST(RunsSent, ARunWhoseEndCouldNotBeToldIsVerifiedButUnranked) {
    test::Server server(test::Backend::Sqlite, {"--clock-slack", "1"});
    server.keepPort = true;
    test::Scratch scratch;
    Game game(scratch.Path(), Address(server), true);
    std::ostringstream script;
    HardcoreByFinger(script, 0.3, 15);
    script << "at 60 quit\n";
    game.Start(script.str());
    ASSERT_TRUE(game.AwaitLog("online: the run has its ticket")) << ReadAll(game.Log());
    server.Stop();
    ASSERT_TRUE(game.AwaitLog("online: the run's end could not be told")) << ReadAll(game.Log());
    ASSERT_TRUE(game.AwaitLog("online: the service cannot be reached")) << ReadAll(game.Log());
    EXPECT_EQ(game.Waiting().size(), 1u);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    server.Start();
    ASSERT_TRUE(game.AwaitLog("online: the run is verified but unranked")) << ReadAll(game.Log());
    EXPECT_NE(ReadAll(game.Log()).find("its end was not told to the service"), std::string::npos)
        << ReadAll(game.Log());
    EXPECT_TRUE(game.Waiting().empty());
    EXPECT_TRUE(Mine(server, "hardcore").is_null()) << server.Get("/v1/boards/hardcore").body;
    EXPECT_EQ(game.Wait(), 0);
}

// The game names its install as the service does: the same digest, on every message length
// around the padding's boundaries.
TEST(RunsSent, TheGamesInstallKeyAndDigestAreTheServices) {
    std::string message;
    for (int length = 0; length <= 200; ++length, message += char('a' + length % 26)) {
        SCOPED_TRACE(length);
        ASSERT_EQ(Sha256Hex(message), server::Sha256Hex(message));
    }
    EXPECT_EQ(OnlineSettings::InstallKeyOf(kSecret), server::InstallKey(kSecret));
}

// "Forget me" from the game's online page, after a confirmation: the service removes the
// install's runs from its boards, and the game makes a fresh secret for the runs to come.
TEST(RunsSent, ForgetMeRemovesTheInstallsRunsAndTheGameTakesANewSecret) {
    test::Server server(test::Backend::Sqlite);
    const std::string run = server.Submit(kSecret, test::MakeReplay(31, 0, 0.5));
    ASSERT_FALSE(run.empty());
    ASSERT_EQ(server.WaitFor(run)["status"], "verified");
    ASSERT_TRUE(Mine(server, "hardcore").is_object());
    test::Scratch scratch;
    Game game(scratch.Path(), Address(server), true);
    game.Start(
        "at 0.2 press btnSettings\n"
        "at 0.4 press ButtonOnline\n"
        "at 0.6 press ButtonForgetMe\n"
        "at 0.8 press ButtonForgetYes\n"
        "at 8 quit\n");
    ASSERT_TRUE(game.AwaitLog("ForgetMe: the service forgot this install (1 runs)"))
        << ReadAll(game.Log());
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(Mine(server, "hardcore").is_null()) << server.Get("/v1/boards/hardcore").body;
    const nlohmann::json online =
        nlohmann::json::parse(ReadAll(scratch.Path() + "/data/online.json"));
    EXPECT_NE(online["install"], kSecret);
    EXPECT_EQ(online["install"].get<std::string>().size(), 64u);
    EXPECT_EQ(online["name"], "Ann") << "the name stays";
}

// Off, nothing is sent: a game with online scores off, pointed at a listening service by
// its setting and by --server, plays a Hardcore run to its end and makes no request.
TEST(RunsSent, WithOnlineScoresOffTheGameMakesNoRequest) {
    httplib::Server listener;
    std::atomic<int> requests{0};
    listener.set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    });
    const int port = listener.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { listener.listen_after_bind(); });
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    test::Scratch scratch;
    {
        Game game(scratch.Path(), address, false);
        std::ostringstream script;
        HardcoreByFinger(script, 0.3, 15);
        script << "at 40 quit\n";
        game.Start(script.str(), {"--server", address});
        EXPECT_EQ(game.Wait(), 0);
        EXPECT_NE(ReadAll(game.Log()).find("SetHighscoreHardcore"), std::string::npos)
            << "the run was played to its end";
        EXPECT_EQ(ReadAll(game.Log()).find("online:"), std::string::npos) << ReadAll(game.Log());
        EXPECT_TRUE(game.Waiting().empty());
    }
    listener.stop();
    serving.join();
    EXPECT_EQ(requests.load(), 0);
}

}  // namespace
