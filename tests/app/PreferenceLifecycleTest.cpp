// When a run of the game writes preferences.json, and where: one write per quit,
// nothing for a run that only exports audio.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Harness.h"
#include "content/GameScene.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Runs the game harness inside the test process and checks how often and where preferences get
// saved. Each test gets an empty scratch folder. One test plays short scripts written there and
// compares the store's write count with the expected one; the other points HOME at the folder and
// checks that an audio export leaves no data folder behind.
class PreferenceLifecycleTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart; clearing first drops what a
    // killed run with the same id left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkaro-lifecycle-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // harness opens the path.
    std::string Script(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(PreferenceLifecycleTest, EachWayOfEndingARunWritesOnceForEachTripToTheBackground) {
    const struct {
        const char* name;
        const char* script;
        int writes;
    } cases[] = {
        {"quit in the foreground", "at 0.1 quit\n", 1},
        {"quit from the background", "at 0.1 background\nat 0.2 quit\n", 1},
        {"back, forth, quit", "at 0.1 background\nat 0.2 foreground\nat 0.3 quit\n", 2},
        // A change after coming back is still written by the quit.
        {"a change in the foreground",
         "at 0.1 background\nat 0.2 foreground\nat 0.2 press btnSettings\n"
         "at 0.3 slider SliderMusic 0.7\nat 0.4 quit\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / "data";
        // Without this, the previous case's preferences.json would satisfy the existence check
        // below.
        fs::remove_all(data);
        test::LogCapture log;
        ASSERT_EQ(app::RunHarness({"--headless", "--seed", "1", "--data-dir", data.string(),
                                   "--script", Script("s.txt", c.script)},
                                  content::BuildGameScene),
                  0);
        // The store is one instance shared by all cases, so this equality needs the count to start
        // afresh with each run. Quitting from the background expects 1: the trip there wrote, the
        // quit adds nothing.
        EXPECT_EQ(eng::PreferenceStore::Instance().WriteCount(), c.writes);
        EXPECT_TRUE(fs::exists(data / "preferences.json"));
    }
}

TEST_F(PreferenceLifecycleTest, ExportingAudioWritesNoPreferences) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because changing the environment may invalidate getenv's pointers; afterwards those
    // serve only to tell unset from empty.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", dir_.c_str(), 1);

    test::LogCapture log;
    // EXPECT, not ASSERT, so a failure still reaches the lines restoring the environment.
    EXPECT_EQ(app::RunHarness({"--export-audio", (dir_ / "wav").string()}, content::BuildGameScene),
              0);
    EXPECT_TRUE(fs::exists(dir_ / "wav" / "Song0.wav"));
    // With no --data-dir and XDG_DATA_HOME unset, the XDG default lies under HOME's .local.
    EXPECT_FALSE(fs::exists(dir_ / ".local"));

    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
