/*
 * Runs the static setters and getters of SettingsManager against the process-wide preference store
 * and compares the value returned, the key left in the store and the exact log line. The fixture
 * closes the store around each test, so a test sees only what it wrote itself. One table of
 * setters drives two tests, first on a closed store and then on one whose folder cannot be saved.
 * The log capture keeps adding lines, so tests that compare the whole log clear it just before the
 * calls they judge.
 */
#include "game/SettingsManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "support/LogCapture.h"

namespace {

using Languages = SettingsManager::Languages;
using GameModes = GameS::GameModes;

eng::PreferenceStore& Store() {
    return eng::PreferenceStore::Instance();
}

// The store is one instance for the whole process and outlives the fixture, so it is closed on
// both sides: values left by another test would hide a default, and values set here would reach
// the next test.
class SettingsManagerTest : public ::testing::Test {
protected:
    // A fresh install: nothing stored, nothing written to disk.
    void SetUp() override { Store().Close(); }
    void TearDown() override { Store().Close(); }

    test::LogCapture log_;
};

TEST_F(SettingsManagerTest, AFreshInstallReadsTheDefaultsWithTheirLogLines) {
    struct Case {
        const char* name;
        // Returns text so that floats, enumerations and whole numbers fit one column;
        // std::to_string(0.3f) gives 0.300000, so volumes are compared to six decimals.
        std::function<std::string()> read;
        std::string value;
        const char* line;  // null: no line
    };
    // Language and mode read 9 and 0 without a line when nothing is stored, while the other
    // getters log the default they return.
    const Case cases[] = {
        {"music", [] { return std::to_string(SettingsManager::GetMusicVolume()); },
         std::to_string(0.3f), "GetMusicVolume: music volume loaded: 0.3"},
        {"sound", [] { return std::to_string(SettingsManager::GetSoundVolume()); },
         std::to_string(0.9f), "GetSoundVolume: sound volume loaded: 0.9"},
        {"language", [] { return std::to_string(int(SettingsManager::GetLanguage())); }, "9",
         nullptr},
        {"mode", [] { return std::to_string(int(SettingsManager::GetLastGameMode())); }, "0",
         nullptr},
        {"level", [] { return std::to_string(SettingsManager::GetLastLevel()); }, "1",
         "GetLastLevel: last level loaded: 1"},
        {"score", [] { return std::to_string(SettingsManager::GetLastScore()); }, "0",
         "GetLastScore: last score loaded: 0"},
        {"relax", [] { return std::to_string(SettingsManager::GetHighscoreRelax()); }, "0",
         "GetHighscoreRelax: loaded: 0"},
        {"challenge", [] { return std::to_string(SettingsManager::GetHighscoreChallenge()); }, "0",
         "GetHighscoreChallenge: highscore loaded: 0"},
        {"hardcore", [] { return std::to_string(SettingsManager::GetHighscoreHardcore()); }, "0",
         "GetHighscoreHardcore: loaded: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        EXPECT_EQ(c.read(), c.value);
        if (c.line)
            EXPECT_EQ(log_.Lines(), std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(log_.Lines().empty());
    }
    // Reading stores nothing.
    EXPECT_FALSE(Store().Changed());
}

// Every setter: its key, what it writes and the line it logs.
struct SetterCase {
    const char* key;
    std::function<void()> write;
    // Has to contain " saved: ", because the test of a run that cannot save cuts the line there to
    // build its own; without it the replace would throw.
    std::string line;
    bool isFloat;
    // A double holds both kinds exactly: 0.3f widened to double and cast back is the same float,
    // so the comparison needs no tolerance.
    double stored;
};

// Enumerations are logged by name but stored by number, so Korean is expected as 4. None of the
// values is -1, the fallback used when reading back, so a fallback cannot pass for a stored value.
std::vector<SetterCase> SetterCases() {
    return {
        {"MusicVolume", [] { SettingsManager::SetMusicVolume(0.3f); },
         "SetMusicVolume: music volume saved: 0.3", true, 0.3f},
        {"SoundVolume", [] { SettingsManager::SetSoundVolume(1.0f); },
         "SetSoundVolume: sound volume saved: 1", true, 1.0f},
        {"Language", [] { SettingsManager::SetLanguage(Languages::Korean); },
         "SetLanguage: language saved: Korean", false, 4},
        {"LastGameMode", [] { SettingsManager::SetLastGameMode(GameModes::Hardore); },
         "SetLastGameMode: game mode saved: Hardore", false, 3},
        {"LastLevel", [] { SettingsManager::SetLastLevel(12); },
         "SetLastLevel: last level saved: 12", false, 12},
        {"LastScore", [] { SettingsManager::SetLastScore(4350); },
         "SetLastScore: last score saved: 4350", false, 4350},
        {"HighscoreRelax", [] { SettingsManager::SetHighscoreRelax(100); },
         "SetHighscoreRelax:  saved: 100", false, 100},
        {"HighscoreChallenge", [] { SettingsManager::SetHighscoreChallenge(-5); },
         "SetHighscoreChallenge: highscore saved: -5", false, -5},
        {"HighscoreHardcore", [] { SettingsManager::SetHighscoreHardcore(900); },
         "SetHighscoreHardcore:  saved: 900", false, 900},
    };
}

TEST_F(SettingsManagerTest, EverySetterStoresItsKeyAndLogsItsLine) {
    const std::vector<SetterCase> cases = SetterCases();
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.key);
        log_.Clear();
        c.write();
        EXPECT_EQ(log_.Lines(), std::vector<std::string>{c.line});
        ASSERT_TRUE(Store().HasKey(c.key));
        if (c.isFloat)
            EXPECT_EQ(Store().GetFloat(c.key, -1.0f), float(c.stored));
        else
            EXPECT_EQ(Store().GetInt(c.key, -1), int(c.stored));
    }
}

// A run that may not write its data folder (a second copy of the game on it, a file that
// cannot be read) keeps its settings for the run only: its lines said "saved" all the same.
TEST_F(SettingsManagerTest, ACopyThatSavesNothingNeverSaysItSaved) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkaro-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A folder where the file should be: it cannot be read, so it is never saved over.
    std::filesystem::create_directories(dir / "preferences.json");
    Store().Open(dir.string());
    // The rest means nothing if the store can save, as the lines would then rightly say saved.
    ASSERT_FALSE(Store().CanSave());
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.key);
        log_.Clear();
        c.write();
        std::string line = c.line;
        // Swaps the 8 characters of " saved: " for the longer notice, so "SetLastLevel: last level
        // saved: 12" becomes "SetLastLevel: last level not saved (this run saves no settings):
        // 12".
        line.replace(line.rfind(" saved: "), 8, " not saved (this run saves no settings): ");
        EXPECT_EQ(log_.Lines(), std::vector<std::string>{line});
        EXPECT_TRUE(Store().HasKey(c.key)) << "the value still holds for this run";
    }
    Store().Close();
    std::filesystem::remove_all(dir);
}

TEST_F(SettingsManagerTest, StoredValuesReadBackWithTheirLines) {
    SettingsManager::SetLanguage(Languages::English);
    SettingsManager::SetLastGameMode(GameModes::Hardore);
    SettingsManager::SetMusicVolume(0.75f);
    SettingsManager::SetHighscoreHardcore(2500);
    // Drops the setters' lines so the list below holds the getters' lines alone, in call order.
    log_.Clear();

    EXPECT_EQ(int(SettingsManager::GetLanguage()), 2);
    EXPECT_EQ(SettingsManager::GetLastGameMode(), GameModes::Hardore);
    EXPECT_EQ(SettingsManager::GetMusicVolume(), 0.75f);
    EXPECT_EQ(SettingsManager::GetHighscoreHardcore(), 2500);
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                                "GetLanguage: language loaded: English",
                                "GetLastGameMode: game mode loaded: Hardore",
                                "GetMusicVolume: music volume loaded: 0.75",
                                "GetHighscoreHardcore: loaded: 2500",
                            }));
}

// Mode and score are stored but no level, so the getter must return 1, not 0, and log it as if
// loaded.
TEST_F(SettingsManagerTest, ASavedGameWithoutALevelReadsLevelOne) {
    SettingsManager::SetLastGameMode(GameModes::Relax);
    SettingsManager::SetLastScore(700);
    log_.Clear();
    EXPECT_EQ(SettingsManager::GetLastLevel(), 1);
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"GetLastLevel: last level loaded: 1"});
}

// The setter keeps no maximum: 1200 written after 5000 reads back as 1200, so a caller that wants
// the best score must compare first.
TEST_F(SettingsManagerTest, TheBestScoreSetterOverwritesALowerScoreToo) {
    SettingsManager::SetHighscoreChallenge(5000);
    SettingsManager::SetHighscoreChallenge(1200);
    EXPECT_EQ(SettingsManager::GetHighscoreChallenge(), 1200);
}

// The cast numbers have no name to log, so the number itself appears, and neither setter nor
// getter falls back to a default.
TEST_F(SettingsManagerTest, ValuesOutsideTheEnumerationsAreKeptAndLoggedByNumber) {
    SettingsManager::SetLanguage(Languages(42));
    SettingsManager::SetLastGameMode(GameModes(7));
    SettingsManager::SetSoundVolume(2.5f);  // no clamping
    EXPECT_EQ(int(SettingsManager::GetLanguage()), 42);
    EXPECT_EQ(int(SettingsManager::GetLastGameMode()), 7);
    EXPECT_EQ(SettingsManager::GetSoundVolume(), 2.5f);
    EXPECT_TRUE(log_.Contains("SetLanguage: language saved: 42"));
    EXPECT_TRUE(log_.Contains("GetLanguage: language loaded: 42"));
    EXPECT_TRUE(log_.Contains("SetLastGameMode: game mode saved: 7"));
    EXPECT_TRUE(log_.Contains("GetLastGameMode: game mode loaded: 7"));
}

TEST_F(SettingsManagerTest, VolumesAreStoredAsFloatsEvenWhenWhole) {
    SettingsManager::SetMusicVolume(1.0f);
    SettingsManager::SetSoundVolume(0.0f);
    // The store's text keeps a decimal point on a whole float, 1.0 and not 1, while the log prints
    // such a value bare, as 0.
    std::string text = Store().Serialize();
    EXPECT_NE(text.find("\"MusicVolume\": 1.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"SoundVolume\": 0.0"), std::string::npos) << text;
    EXPECT_TRUE(log_.Contains("SetSoundVolume: sound volume saved: 0"));
}

}  // namespace
