// Two games in one process at once: each runs on its own thread in its own context and
// ends in exactly the state it reaches when it runs alone (a seeded game, or a replay). The first
// is the recorded seeded run (tests/data/seeded-run.hash: the same command line, in-process); the
// second, another seed and mode, is checked against a one-game run of it in this test. A state that
// two games shared (the clock, a random source, the current scene, the controller, the ship, the
// preference store, input) would shift one game's draws or steps and show in its hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/Harness.h"
#include "content/GameScene.h"
#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameS.h"
#include "support/DumpHash.h"
#include "support/GameFixture.h"
#include "support/ReadFile.h"

namespace {

namespace fs = std::filesystem;

// The command line that the recorded hash file names, without the program's name.
std::vector<std::string> RecordedArgs() {
    std::ifstream in(test::SeededRunHashFile());
    std::string hash, program, word;
    in >> hash >> program;
    std::vector<std::string> args;
    while (in >> word) args.push_back(word);
    return args;
}

class TwoGames : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velkaro-two-games-" + std::to_string(getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Runs the game with `args` in a context of its own on this thread, with a data
    // folder, log and dump of its own under `name`; the dump's hash, or "exit N".
    std::string Run(const std::string& name, std::vector<std::string> args) const {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        args.insert(args.end(),
                    {"--data-dir", (dir / "data").string(), "--dump", (dir / "dump.json").string(),
                     "--log", (dir / "log.txt").string()});
        eng::Context game;
        eng::Context::Scope in(game);
        const int code = app::RunHarness(args, content::BuildGameScene);
        if (code != 0) return "exit " + std::to_string(code);
        return test::Fnv1a64(test::ReadFile(dir / "dump.json"));
    }

    fs::path root_;
};

TEST_F(TwoGames, OnTwoThreadsEachEndsInItsOwnRecordedState) {
    const std::vector<std::string> recorded = RecordedArgs();
    ASSERT_FALSE(recorded.empty());
    const std::string recordedHash = test::RecordedSeededRunHash();
    const std::vector<std::string> other = {"--headless", "--seed",      "31",        "--start",
                                            "hardcore",   "--autopilot", "--seconds", "240",
                                            "--daily",    "2027-01-04"};

    // Alone first: the recorded run in-process gives the recorded hash, and the other
    // run's hash is what it gives alone.
    ASSERT_EQ(Run("recorded-alone", recorded), recordedHash);
    const std::string otherAlone = Run("other-alone", other);
    ASSERT_EQ(otherAlone.rfind("exit", 0), std::string::npos) << otherAlone;
    ASSERT_NE(otherAlone, recordedHash);

    std::string recordedThere, otherThere;
    std::thread first([&] { recordedThere = Run("recorded-beside", recorded); });
    std::thread second([&] { otherThere = Run("other-beside", other); });
    first.join();
    second.join();
    EXPECT_EQ(recordedThere, recordedHash);
    EXPECT_EQ(otherThere, otherAlone);
}

// What a score service checking runs would do: replay a recorded run while another game
// plays in the same process; the replay ends where the recorded run ended.
TEST_F(TwoGames, ARecordedRunReplaysToItsEndBesideAnotherGame) {
    const std::string replay = (root_ / "run.replay").string();
    const std::string played =
        Run("played", {"--headless", "--seed", "9", "--start", "challenge", "--autopilot",
                       "--seconds", "120", "--daily", "2027-01-04", "--record", replay});
    ASSERT_EQ(played.rfind("exit", 0), std::string::npos) << played;

    std::string replayed, beside;
    std::thread first([&] { replayed = Run("replayed", {"--headless", "--replay", replay}); });
    std::thread second([&] { beside = Run("beside", RecordedArgs()); });
    first.join();
    second.join();
    EXPECT_EQ(replayed, played);
    EXPECT_EQ(beside, test::RecordedSeededRunHash());
}

}  // namespace

namespace {

// Fixtures are games of their own too: two alive at once on one thread keep apart, each
// fixture's calls reach its own game, and when the newer ends the older is current again.
TEST(GameFixtures, TwoAtOnceOnOneThreadKeepTheirOwnGames) {
    auto older = std::make_unique<test::GameFixture>();
    older->StartGame(GameS::GameModes::Relax);
    older->Game()->SetScore(111);
    eng::PreferenceStore::Instance().SetInt("OnlyInTheOlder", 1);
    {
        test::GameFixture newer;
        EXPECT_EQ(GameS::Instance(), newer.Game()) << "the newest fixture's game is current";
        EXPECT_NE(newer.Game(), older->Game());
        EXPECT_FALSE(newer.Game()->IsInGame);
        EXPECT_FALSE(eng::PreferenceStore::Instance().HasKey("OnlyInTheOlder"));
        const int64_t newerFrames = eng::Time::FrameCount();
        int64_t olderFrames = 0;
        {
            eng::Context::Scope in(older->Context());
            olderFrames = eng::Time::FrameCount();
        }
        older->Step(30);  // the older game goes on, on its own clock
        EXPECT_EQ(eng::Time::FrameCount(), newerFrames);
        {
            eng::Context::Scope in(older->Context());
            EXPECT_EQ(eng::Time::FrameCount(), olderFrames + 30);
        }
        EXPECT_EQ(older->Game()->Score(), 111);
        EXPECT_TRUE(older->Game()->IsInGame);
    }
    EXPECT_EQ(GameS::Instance(), older->Game());
    EXPECT_TRUE(eng::PreferenceStore::Instance().HasKey("OnlyInTheOlder"));
    // A new fixture made while the old one is alive takes its place, as tests do.
    older = std::make_unique<test::GameFixture>();
    EXPECT_EQ(GameS::Instance(), older->Game());
    EXPECT_FALSE(eng::PreferenceStore::Instance().HasKey("OnlyInTheOlder"));
}

}  // namespace
