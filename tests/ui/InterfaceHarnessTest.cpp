// The interface's harness extensions, run through the harness as a script would: --ads
// chooses the advertising service, --skip-ad-video the test switch, and the verbs `key back`
// and `ad <callback>` reach the interface between frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "audio/MusicS.h"
#include "content/GameScene.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLookup.h"
#include "game/GameS.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// What the probe saw in the last frame of a run.
struct Seen {
    // The defaults are the opposite of what the stricter checks look for: a false here can only
    // come from a probe that found the button disabled, and a true skipAdVideo only from one that
    // read the switch.
    bool videoButtonEnabled = true;
    bool skipAdVideo = false;
};
// A global, because the harness builds the scene through a plain function and the probe has no way
// to reach the fixture. SetUp resets it for each test, but not between two runs in the same test.
Seen g_seen;

class InterfaceProbe : public eng::Component {
protected:
    // Each frame overwrites the last, so the values of the final frame are left when the run ends.
    // If the button or the controller is not found, the former value stays.
    void Update() override {
        if (auto* b = eng::UiLookup::FindButton(GetScene(), "btnLevelContinue"))
            g_seen.videoButtonEnabled = b->interactable;
        if (GameS* game = GameS::Instance()) g_seen.skipAdVideo = game->TEST_SKIP_AD_VIDEO;
    }
};

// The camera, the game controller with its music and the interface: all the menus need.
void BuildMenuScene(eng::Scene& scene) {
    scene.CreateObject("Main Camera")->AddComponent<eng::Camera>()->orthographicSize = 42;
    eng::Object* music = scene.CreateObject("Music");
    music->AddComponent<MusicS>();
    auto* game = scene.CreateObject("GameController")->AddComponent<GameS>();
    game->Music = music;
    content::BuildInterface(scene);
    scene.CreateObject("Probe")->AddComponent<InterfaceProbe>();
}

class InterfaceHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("velkaro-ui-harness-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        g_seen = {};
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the harness's exit code. All runs of one test share the same data directory, so
    // whatever one run stores there is still present for the next. An empty script means that no
    // --script argument is passed.
    int Run(std::vector<std::string> args, const std::string& script = "") {
        args.insert(args.end(), {"--headless", "--data-dir", (dir / "data").string()});
        if (!script.empty()) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before the harness opens it.
            std::ofstream(dir / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        }
        return app::RunHarness(args, BuildMenuScene);
    }

    // Call this only after a run that was given --dump with this path; parsing a file that does
    // not exist throws, which fails the test.
    nlohmann::json Dump() const {
        std::ifstream in(dir / "dump.json");
        return nlohmann::json::parse(in);
    }

    test::LogCapture log;
    fs::path dir;
};

TEST_F(InterfaceHarnessTest, AdsChoosesTheService) {
    // The stand-in by default: a video loads a moment after start-up.
    ASSERT_EQ(Run({"--seconds", "2"}), 0);
    EXPECT_TRUE(log.Contains("AdService (desktop stand-in): rewarded video loaded"));
    EXPECT_TRUE(g_seen.videoButtonEnabled);

    // Clearing the log makes each check answer for its own run; otherwise a line from the earlier
    // run could satisfy it.
    log.Clear();
    ASSERT_EQ(Run({"--seconds", "1", "--ads", "nofill"}), 0);
    EXPECT_TRUE(log.Contains("AdService (no fill): initialised"));
    EXPECT_FALSE(g_seen.videoButtonEnabled);

    log.Clear();
    ASSERT_EQ(Run({"--frames", "3", "--ads", "off"}), 0);
    EXPECT_TRUE(log.Contains("no advertising service; Initialise is dropped"));

    log.Clear();
    ASSERT_EQ(Run({"--seconds", "2"}), 0);
    EXPECT_TRUE(log.Contains("desktop stand-in")) << "each run starts with the stand-in again";

    // An unknown service name ends the run with code 2, where a good run gives 0.
    EXPECT_EQ(Run({"--frames", "3", "--ads", "maybe"}), 2);
}

TEST_F(InterfaceHarnessTest, SkipAdVideoSetsTheTestSwitch) {
    // The run without the option comes first, to show that the switch is off unless asked for.
    ASSERT_EQ(Run({"--frames", "3"}), 0);
    EXPECT_FALSE(g_seen.skipAdVideo);
    ASSERT_EQ(Run({"--frames", "3", "--skip-ad-video"}), 0);
    EXPECT_TRUE(g_seen.skipAdVideo);
}

TEST_F(InterfaceHarnessTest, ScriptVerbsPressTheBackKeyAndDeliverCallbacks) {
    std::string dump = (dir / "dump.json").string();
    // The back key at 0.5 seconds pauses the started game, which gives the paused menu below. The
    // callback at 1 second disables the video button even though no advertising service is
    // present. The label is Chinese because the new data directory holds no stored language.
    ASSERT_EQ(Run({"--seconds", "2", "--ads", "off", "--start", "challenge", "--dump", dump},
                  "at 0.5 key back\n"
                  "at 1 ad DisableADButton\n"),
              0);
    nlohmann::json state = Dump();
    EXPECT_EQ(state["ui"]["visible"], (std::vector<std::string>{"PanelMenu", "TextScore"}));
    EXPECT_EQ(state["game"]["IsPaused"], true);
    EXPECT_FALSE(g_seen.videoButtonEnabled);
    EXPECT_EQ(state["ui"]["labels"]["TextbtnNewGame"], "新游戏");

    // A key or callback name that the verbs do not know gives code 2, the same as a bad option.
    EXPECT_EQ(Run({"--frames", "3"}, "at 0 key escape\n"), 2);
    EXPECT_EQ(Run({"--frames", "3"}, "at 0 ad VideoAdsFailed\n"), 2);
}

}  // namespace
