/*
 * Drives eng::AppLifecycle against a real scene and a preference store in a temporary directory,
 * checking what a component hears and what reaches the disk. PauseProbe records the pause calls
 * and, when paused, writes a value into the same store the lifecycle is given. StoredOnDisk reads
 * the directory back through a second store, so the tests can tell a saved value from one held
 * only in memory.
 */
#include "engine/platform/AppLifecycle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// Records what the application tells it, and stores a value when sent away, as
// the game controller does.
class PauseProbe : public eng::Component {
public:
    std::vector<bool> calls;
    eng::PreferenceStore* store = nullptr;

protected:
    void OnApplicationPause(bool paused) override {
        calls.push_back(paused);
        // The call is pushed before its size is read, so the first pause stores 1. A repeated
        // pause that reached the probe would put 2 in the store.
        if (paused && store) store->SetInt("SavedWhenPaused", int(calls.size()));
    }
};

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkaro-lifecycle-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        store_.Open(dir_.string());
        probe_ = scene_.CreateObject("Probe")->AddComponent<PauseProbe>();
        probe_->store = &store_;
        scene_.Step(1.0f / 60.0f);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int StoredOnDisk() {
        // A fresh store sees only what the file holds; -1 stands for a key that was never saved.
        eng::PreferenceStore disk;
        disk.Open(dir_.string());
        return disk.GetInt("SavedWhenPaused", -1);
    }

    fs::path dir_;
    eng::PreferenceStore store_;
    eng::Scene scene_;
    PauseProbe* probe_ = nullptr;
};

TEST_F(AppLifecycleTest, TheSceneHearsEachChangeOnceAndTheStoreIsSavedOnTheWayOut) {
    eng::AppLifecycle app(scene_, store_);
    app.ComeBack();  // not in the background: nothing to say
    app.GoToBackground();
    app.GoToBackground();
    EXPECT_TRUE(app.InBackground());
    EXPECT_EQ(probe_->calls, (std::vector<bool>{true}));
    // What the game stored in its pause handler is on disk already.
    EXPECT_EQ(StoredOnDisk(), 1);

    app.ComeBack();
    app.ComeBack();
    EXPECT_FALSE(app.InBackground());
    EXPECT_EQ(probe_->calls, (std::vector<bool>{true, false}));
}

TEST_F(AppLifecycleTest, QuittingGoesToTheBackgroundFirstUnlessAlreadyThere) {
    {
        eng::AppLifecycle app(scene_, store_);
        app.Shutdown();
        EXPECT_EQ(probe_->calls, (std::vector<bool>{true}));
        EXPECT_EQ(StoredOnDisk(), 1);
        EXPECT_TRUE(app.QuitRequested());
    }
    // The probe belongs to the fixture and outlives the first lifecycle. Without the clear, the
    // second half would compare against {true, true}.
    probe_->calls.clear();
    eng::AppLifecycle app(scene_, store_);
    app.GoToBackground();
    app.Shutdown();
    EXPECT_EQ(probe_->calls, (std::vector<bool>{true}));
}

TEST_F(AppLifecycleTest, InactiveObjectsAreNotTold) {
    probe_->GetObject().SetActive(false);
    eng::AppLifecycle app(scene_, store_);
    app.GoToBackground();
    EXPECT_TRUE(probe_->calls.empty());
}

}  // namespace
