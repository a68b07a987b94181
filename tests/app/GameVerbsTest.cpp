// The script verbs that play the game (start, continue, pause, resume, kill), run
// through the whole harness on the real scene, as a tester's script would.
#include "app/GameVerbs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "content/GameScene.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Google Test builds a new fixture object for each test, so the folder and the log capture start
// fresh. The folder's name joins the process id and the test's name, which keeps test processes
// running side by side out of each other's files. Within one test the folder stays, so a later Run
// finds the data an earlier one left.
class GameVerbsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velkaro-game-verbs-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that died before TearDown could carry the same name, so it is
        // emptied before use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    // `@` in the script stands for the test's folder.
    int Run(std::string script) const {
        // Goes on until no `@` is left, so one script may name several files: `dump @paused.json`
        // becomes a dump to paused.json inside dir_.
        for (size_t at; (at = script.find('@')) != std::string::npos;)
            script.replace(at, 1, dir_.string() + "/");
        // The unnamed stream closes at the end of this statement, so the script is fully on disk
        // before the harness opens it.
        std::ofstream(P("script.txt")) << script;
        return app::RunHarness({"--headless", "--seed", "8", "--data-dir", P("data"), "--script",
                                P("script.txt"), "--dump", P("state.json")},
                               content::BuildGameScene);
    }
    // A missing or cut-off dump makes parse throw, which fails the test instead of giving back an
    // empty object.
    nlohmann::json Dump(const std::string& name = "state.json") const {
        std::ifstream in(P(name));
        return nlohmann::json::parse(in);
    }
    std::string Log() const {
        std::string text;
        for (const std::string& line : log_.Lines()) text += line + "\n";
        return text;
    }
    static bool Visible(const nlohmann::json& dump, const std::string& name) {
        // The dump is const here, so operator[] cannot add a missing key: the dump must already
        // hold ui.visible.
        const auto& v = dump["ui"]["visible"];
        return std::find(v.begin(), v.end(), name) != v.end();
    }

    test::LogCapture log_;
    fs::path dir_;
};

TEST_F(GameVerbsTest, AGameStartedPausedResumedAndLostAsThePlayerWould) {
    // The two dumps sit between the verbs, at 1.2 after the pause at 1 and at 1.7 after the resume
    // at 1.5, so each shows the state its verb left. The state after the kill comes from the exit
    // dump, two seconds later.
    ASSERT_EQ(Run("at 0.5 start challenge\n"
                  "at 1   pause\n"
                  "at 1.2 dump @paused.json\n"
                  "at 1.5 resume\n"
                  "at 1.7 dump @resumed.json\n"
                  "at 2   kill\n"
                  "at 4   quit\n"),
              0)
        << Log();
    const nlohmann::json paused = Dump("paused.json");
    EXPECT_EQ(paused["game"]["GameMode"], "Challenge");
    EXPECT_TRUE(paused["game"]["IsPaused"]);
    EXPECT_TRUE(Visible(paused, "PanelMenu"));
    EXPECT_FALSE(Visible(paused, "ButtonMenu"));

    const nlohmann::json resumed = Dump("resumed.json");
    EXPECT_FALSE(resumed["game"]["IsPaused"]);
    EXPECT_TRUE(Visible(resumed, "ButtonMenu"));
    EXPECT_FALSE(Visible(resumed, "PanelMenu"));

    const nlohmann::json dead = Dump();
    EXPECT_TRUE(dead["player"]["isDead"]);
    EXPECT_TRUE(Visible(dead, "PanelOnDead"));
}

TEST_F(GameVerbsTest, ContinueTakesUpTheSavedGameOrThePausedOne) {
    // A game saved by going to the background, then continued from the menu of a new run.
    ASSERT_EQ(Run("at 0.5 start hardcore\nat 1 background\nat 1.2 quit\n"), 0) << Log();
    // This is a second harness that shares just the data folder with the first, so the game it
    // continues can have come from nowhere but the disk.
    ASSERT_EQ(Run("at 0.5 continue\nat 1 quit\n"), 0) << Log();
    nlohmann::json dump = Dump();
    EXPECT_TRUE(dump["game"]["IsInGame"]);
    EXPECT_FALSE(dump["game"]["IsPaused"]);
    EXPECT_EQ(dump["game"]["GameMode"], "Hardore");  // the member's name, as it is spelt

    // Here the game is paused in the same run, and continue has to bring that one back to play.
    ASSERT_EQ(Run("at 0.5 start relax\nat 1 pause\nat 1.5 continue\nat 2 quit\n"), 0) << Log();
    dump = Dump();
    EXPECT_FALSE(dump["game"]["IsPaused"]);
    EXPECT_TRUE(Visible(dump, "ButtonMenu"));
}

// A verb that cannot apply at its moment names its line and why; the lines after it
// still run, the exit dump is written, and the exit code says something was refused.
TEST_F(GameVerbsTest, AVerbThatCannotApplyNowNamesItsLineAndTheRunGoesOn) {
    // The message is looked for as a part of the log, so it holds the script's name, the line
    // number, the verb and the reason, but not the whole line.
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"kill before the game started", "at 0 kill\n", "script.txt:1: kill: there is no ship"},
        {"kill in the menu", "at 0.5 kill\n", "script.txt:1: kill: there is no ship"},
        {"kill a dead ship", "at 0.5 start relax\nat 1 kill\nat 1.5 kill\n",
         "script.txt:3: kill: the ship is already dead"},
        {"kill while paused", "at 0.5 start relax\nat 1 pause\nat 1.5 kill\n",
         "script.txt:3: kill: the game is paused"},
        {"start during a game", "at 0.5 start relax\nat 1 start hardcore\n",
         "script.txt:2: start: a game is running"},
        {"start over the death panel", "at 0.5 start relax\nat 1 kill\nat 1.5 start relax\n",
         "script.txt:3: start: the main menu is not shown"},
        {"pause in the menu", "at 0.5 pause\n", "script.txt:1: pause: no running game"},
        {"pause twice", "at 0.5 start relax\nat 1 pause\nat 1.5 pause\n",
         "script.txt:3: pause: no running game"},
        {"resume a running game", "at 0.5 start relax\nat 1 resume\n",
         "script.txt:2: resume: no paused game"},
        {"resume a lost life", "at 0.5 start relax\nat 1 kill\nat 1.5 resume\n",
         "script.txt:3: resume: no paused game"},
        {"continue with nothing saved", "at 0.5 continue\n",
         "script.txt:1: continue: there is no saved game"},
        // A panel over the menu hides its buttons, as from a player's finger.
        {"resume under the mode panel",
         "at 0.5 start relax\nat 1 pause\nat 1.2 press btnNewGame\nat 1.5 resume\n",
         "script.txt:4: resume: the main menu is covered by another panel"},
        {"start under the settings", "at 0.5 press btnSettings\nat 1 start relax\n",
         "script.txt:2: start: the main menu is covered by another panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game saved by an earlier case would give "continue with nothing saved" something to
        // continue.
        fs::remove_all(P("data"));
        // The capture is shared by the cases, so an old "(the run goes on)" would otherwise
        // satisfy this case's check.
        log_.Clear();
        // The latest verb in the table is at 1.5, so the dump at 1.8 comes after the refusal. The
        // code is 1 for a run that finished with a refused verb, where a clean finish gives 0.
        EXPECT_EQ(Run(c.script + "at 1.8 dump @after.json\nat 2 quit\n"), 1);
        EXPECT_TRUE(log_.Contains(c.message)) << Log();
        EXPECT_TRUE(log_.Contains("(the run goes on)"));
        EXPECT_TRUE(fs::exists(P("after.json")));
        EXPECT_TRUE(fs::exists(P("state.json")));
        // Both files go before the next case, whose exists checks would otherwise pass on the old
        // ones.
        fs::remove(P("after.json"));
        fs::remove(P("state.json"));
    }
}

}  // namespace
