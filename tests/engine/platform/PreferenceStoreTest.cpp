/*
 * Checks eng::PreferenceStore through the file it writes: values and their types after a restart,
 * the text form of floats, damaged files, failed writes, the after-write hook and the default
 * directory. The fixture gives a test its own empty directory, and a restart is played by opening
 * a second store on it, which knows only what the first one saved. Failures are forced by putting
 * a file or a directory in the way, and LogCapture counts the lines the store logs about them.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, for exact comparisons. A file that cannot be opened
// reads as an empty string, so a test that cares about existence asks fs::exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the whole text is in the file
// before a store opens it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test processes running at the same time, and the counter
        // separates tests within one process: the first gets "-1", the next "-2".
        dir_ = fs::temp_directory_path() /
               ("velkaro-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "preferences.json"; }
    // Matches by prefix only, because the store picks what follows "damaged-".
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().starts_with("preferences.json.damaged-"))
                found.push_back(e.path());
        return found;
    }

    fs::path dir_;
};

TEST_F(PreferenceStoreTest, ValuesComeBackWithTheirTypesAfterARestart) {
    {
        eng::PreferenceStore store;
        store.Open(dir_.string());
        store.SetInt("Level", 7);
        store.SetInt("Negative", -12);
        store.SetFloat("Whole", 1.0f);
        store.SetFloat("Volume", 0.3f);
        ASSERT_TRUE(store.Save());
    }
    eng::PreferenceStore store;
    store.Open(dir_.string());
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("Negative"), -12);
    EXPECT_EQ(store.GetFloat("Whole"), 1.0f);
    EXPECT_EQ(store.GetFloat("Volume"), 0.3f);
    // A float whose value is whole is still a float, and an integer is no float.
    EXPECT_EQ(store.GetInt("Whole", -1), -1);
    EXPECT_EQ(store.GetFloat("Level", -1.0f), -1.0f);
    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_EQ(store.GetInt("Missing", 5), 5);
}

TEST_F(PreferenceStoreTest, FloatsAreWrittenWithAFractionOrAnExponent) {
    struct Case {
        float value;
        const char* text;
    };
    // The fraction or exponent is what marks a number as a float in the file. Written as plain 1,
    // the value 1.0f would come back as an integer, and GetFloat would then return its default.
    // 1e+20 has no point, but its exponent does the same job.
    const Case cases[] = {{1.0f, "1.0"},   {0.3f, "0.3"},    {0.9f, "0.9"}, {100.0f, "100.0"},
                          {-2.0f, "-2.0"}, {1e20f, "1e+20"}, {0.0f, "0.0"}, {1e-7f, "1e-07"}};
    eng::PreferenceStore store;
    store.Open(dir_.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::PreferenceStore::FormatFloat(c.value), c.text);
        store.SetFloat("v", c.value);
        ASSERT_TRUE(store.Save());
        std::string text = ReadFile(File());
        EXPECT_NE(text.find(std::string("\"v\": ") + c.text), std::string::npos) << text;

        eng::PreferenceStore again;
        again.Open(dir_.string());
        // No case has the value 123, so a key that is missing or came back as an integer shows up
        // as a mismatch.
        EXPECT_EQ(again.GetFloat("v", 123.0f), c.value);
    }
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
    // The line break right after the 1 is part of the search, so "1.0" would not match. It also
    // relies on "v" being the last entry, with no comma behind it.
    EXPECT_NE(ReadFile(File()).find("\"v\": 1\n"), std::string::npos) << ReadFile(File());
}

TEST_F(PreferenceStoreTest, TheFileIsOneFlatJsonObject) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetInt("A \"quoted\" key", 3);
    store.SetFloat("B", 0.5f);
    ASSERT_TRUE(store.Save());
    nlohmann::json doc = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(doc, nlohmann::json({{"A \"quoted\" key", 3}, {"B", 0.5}}));
    // The comparison above treats 3 and 3.0 as equal, since nlohmann::json compares numbers across
    // types. The types therefore need checks of their own.
    EXPECT_TRUE(doc["A \"quoted\" key"].is_number_integer());
    EXPECT_TRUE(doc["B"].is_number_float());
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideAndTheGameStartsFromDefaults) {
    // One bad entry condemns the whole file: in the last two cases "Level" is a valid 3, yet it
    // must not be loaded. 3000000000 is above the 32-bit maximum of 2147483647, and 1e300 is far
    // above the largest float, about 3.4e38.
    const char* damaged[] = {
        "{\"Level\": 3,",                       // cut short
        "not json at all",                      //
        "",                                     // empty
        "[1, 2, 3]",                            // not an object
        "{\"Level\": \"three\"}",               // a string
        "{\"Level\": true}",                    // a boolean
        "{\"Level\": null}",                    //
        "{\"Level\": {\"nested\": 1}}",         // not flat
        "{\"Level\": 3, \"Big\": 3000000000}",  // no 32-bit integer
        "{\"Level\": 3, \"Huge\": 1e300}",      // no float
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // The cases share one directory, so the file set aside by the previous case has to go
        // before exactly one can be expected.
        for (const fs::path& p : DamagedFiles()) fs::remove(p);
        WriteFile(File(), text);

        test::LogCapture log;
        eng::PreferenceStore store;
        store.Open(dir_.string());

        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("damaged")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("moved aside as preferences.json.damaged-")) << log.Lines()[0];
        EXPECT_FALSE(fs::exists(File()));
        std::vector<fs::path> aside = DamagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The damaged text is kept byte for byte, so nothing the player had is lost by the move.
        EXPECT_EQ(ReadFile(aside[0]), text);

        // The game goes on and its next save makes a good file.
        store.SetInt("Level", 4);
        ASSERT_TRUE(store.Save());
        eng::PreferenceStore again;
        again.Open(dir_.string());
        EXPECT_EQ(again.GetInt("Level"), 4);
    }
}

TEST_F(PreferenceStoreTest, AMissingFileIsAFirstStartWithoutComplaint) {
    test::LogCapture log;
    eng::PreferenceStore store;
    store.Open(dir_.string());
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, ADirectoryThatCannotBeMadeCostsOneLogLine) {
    // Tests run as root, so permissions stop nothing: put the directory under a file.
    WriteFile(dir_ / "blocker", "a regular file");
    // A path below a regular file cannot be created by any user, root included.
    const fs::path unwritable = dir_ / "blocker" / "velkaro";

    test::LogCapture log;
    eng::PreferenceStore store;
    store.Open(unwritable.string());
    store.SetInt("Level", 2);
    EXPECT_FALSE(store.Save());
    // Open and the failed Save together account for this one line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot create the directory")) << log.Lines()[0];
    // The game goes on: values stay readable, and a run of failures logs once.
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Level", 3);
    // The failed save left the values unsaved, so SaveIfChanged tries again and reports the
    // failure instead of returning true for nothing to do.
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ReadFile(dir_ / "blocker"), "a regular file");
}

TEST_F(PreferenceStoreTest, AFailedWriteLeavesThePreviousFileWhole) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetInt("Level", 1);
    store.SetFloat("MusicVolume", 0.5f);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFile(File());

    // A directory where the temporary file would go makes the write fail.
    fs::create_directory(dir_ / "preferences.json.tmp");
    test::LogCapture log;
    store.SetInt("Level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ReadFile(File()), before);

    // Once the way is free again, the next save goes through.
    fs::remove(dir_ / "preferences.json.tmp");
    store.SetInt("Level", 3);
    EXPECT_TRUE(store.Save());
    eng::PreferenceStore again;
    again.Open(dir_.string());
    EXPECT_EQ(again.GetInt("Level"), 3);
    EXPECT_EQ(again.GetFloat("MusicVolume"), 0.5f);
}

// The browser build copies the folder to persistent storage from this hook, so it must
// run after each write that succeeded, with the new file in place and no temporary
// file beside it, and never after a failed one.
TEST_F(PreferenceStoreTest, TheAfterWriteHookSeesOnlyWholeWrittenFiles) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    std::vector<std::string> seen;
    // The hook runs inside Save, so the absence of the temporary file is checked at the moment of
    // the call; a check after Save returned could miss a wrong order. It captures locals by
    // reference, which outlive its last call here.
    store.SetAfterWrite([&] {
        EXPECT_FALSE(fs::exists(dir_ / "preferences.json.tmp"));
        seen.push_back(ReadFile(File()));
    });

    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(seen[0])["Level"], 1);

    fs::create_directory(dir_ / "preferences.json.tmp");
    test::LogCapture log;
    store.SetInt("Level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(seen.size(), 1u);
    fs::remove(dir_ / "preferences.json.tmp");

    store.SetInt("Level", 3);
    EXPECT_TRUE(store.SaveIfChanged());
    EXPECT_TRUE(store.SaveIfChanged());  // nothing changed: no write, no call
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(seen[1])["Level"], 3);
}

TEST_F(PreferenceStoreTest, OnlyARealChangeMakesSaveIfChangedWrite) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetInt("Level", 1);
    store.SetFloat("Volume", 0.25f);
    ASSERT_TRUE(store.Save());
    // With the file gone, its existence shows whether SaveIfChanged wrote: setting equal values
    // must not bring it back, while a real change must.
    fs::remove(File());

    store.SetInt("Level", 1);
    store.SetFloat("Volume", 0.25f);
    EXPECT_FALSE(store.Changed());
    store.SaveIfChanged();
    EXPECT_FALSE(fs::exists(File()));

    store.SetFloat("Level", 1.0f);  // the same number, another type: a change
    EXPECT_TRUE(store.Changed());
    store.SaveIfChanged();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(store.Changed());

    // Deleting everything counts as a change too, and it leaves a file with an empty object rather
    // than no file.
    store.DeleteAll();
    store.SaveIfChanged();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File())), nlohmann::json::object());
}

TEST_F(PreferenceStoreTest, ANonFiniteFloatIsRefusedSoTheFileStaysReadable) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetFloat("Volume", 0.5f);
    test::LogCapture log;
    // JSON has no number for NaN or infinity. Each refused call logs its own line, hence two, and
    // the earlier 0.5 stays in the store.
    store.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("Volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    ASSERT_TRUE(store.Save());
    eng::PreferenceStore again;
    again.Open(dir_.string());
    EXPECT_EQ(again.GetFloat("Volume"), 0.5f);
}

TEST(PreferenceStoreDirectoryTest, FollowsXdgDataHomeElseHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings before the environment changes, because setenv and unsetenv may
    // invalidate the pointers getenv returned.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(eng::PreferenceStore::DefaultDirectory(), "/data/here/velkaro");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(eng::PreferenceStore::DefaultDirectory(), "/home/player/.local/share/velkaro");

    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
