/*
 * Reads and writes the game's settings by key and logs what passed. A getter asks HasKey first and
 * supplies the default itself, so a missing key stays missing in the store. A setter changes the
 * store and then logs through WriteSaved, which words the line by whether the store can save. The
 * integer settings share GetInt and SetInt; volumes, language and game mode have their own code
 * because their values need other text in the log.
 */
#include "game/SettingsManager.h"

#include <charconv>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

eng::PreferenceStore& Store() {
    return eng::PreferenceStore::Instance();
}

// A float as its shortest text that reads back the same ("0.3", "1").
std::string FloatText(float value) {
    // The shortest text of a float takes about 15 characters at most, so 32 leaves room and the
    // error code is not looked at.
    char text[32];
    auto [end, ec] = eng::FloatToChars(text, text + sizeof text, value);
    (void)ec;
    return std::string(text, end);
}

// The names follow the enum's members letter for letter. A stored number that no case matches
// leaves the switch and is logged as that number.
std::string ModeText(GameS::GameModes mode) {
    switch (mode) {
        case GameS::GameModes::Unknown:
            return "Unknown";
        case GameS::GameModes::Relax:
            return "Relax";
        case GameS::GameModes::Challenge:
            return "Challenge";
        case GameS::GameModes::Hardore:
            return "Hardore";
    }
    return std::to_string(int(mode));
}

}  // namespace

// The macro makes one comparison for each row of VELKARO_LANGUAGES, so a language added there is
// named here too. The value 2 gives "English"; 42 gives "42". Unknown is not in the list and needs
// its own line.
std::string SettingsManager::LanguageName(Languages language) {
#define VELKARO_LANGUAGE_NAME(member, value) \
    if (language == Languages::member) return #member;
    VELKARO_LANGUAGES(VELKARO_LANGUAGE_NAME)
#undef VELKARO_LANGUAGE_NAME
    if (language == Languages::Unknown) return "Unknown";
    return std::to_string(int(language));
}

// The fallback is logged like a stored value, so the line does not show whether the key existed.
int SettingsManager::GetInt(const char* key, int fallback, const char* logText) {
    int value = Store().HasKey(key) ? Store().GetInt(key) : fallback;
    eng::Log::Write(logText + std::to_string(value));
    return value;
}

// `logText` must contain " saved: ", with both spaces, or WriteSaved cannot reword it.
void SettingsManager::SetInt(const char* key, int value, const char* logText) {
    Store().SetInt(key, value);
    WriteSaved(logText + std::to_string(value));
}

void SettingsManager::WriteSaved(std::string line) {
    // A run that reads a file but may not write it (another copy holds the folder, the
    // file could not be read) keeps the value for this run only, and says so.
    const eng::PreferenceStore& store = Store();
    // A store with no file path keeps the usual wording. Otherwise the 8 characters of " saved: "
    // are replaced: "SetLastLevel: last level saved: 7" becomes "SetLastLevel: last level not
    // saved (this run saves no settings): 7".
    if (!store.CanSave() && !store.FilePath().empty())
        if (size_t at = line.rfind(" saved: "); at != std::string::npos)
            line.replace(at, 8, " not saved (this run saves no settings): ");
    eng::Log::Write(line);
}

// The default comes from here, not from the store, so changing DefaultMusicValue also changes what
// players who never set a volume hear.
float SettingsManager::GetMusicVolume() {
    float volume =
        Store().HasKey(MusicVolumeKey) ? Store().GetFloat(MusicVolumeKey) : DefaultMusicValue;
    eng::Log::Write("GetMusicVolume: music volume loaded: " + FloatText(volume));
    return volume;
}

void SettingsManager::SetMusicVolume(float volume) {
    Store().SetFloat(MusicVolumeKey, volume);
    WriteSaved("SetMusicVolume: music volume saved: " + FloatText(volume));
}

float SettingsManager::GetSoundVolume() {
    float volume =
        Store().HasKey(SoundVolumeKey) ? Store().GetFloat(SoundVolumeKey) : DefaultSoundValue;
    eng::Log::Write("GetSoundVolume: sound volume loaded: " + FloatText(volume));
    return volume;
}

void SettingsManager::SetSoundVolume(float volume) {
    Store().SetFloat(SoundVolumeKey, volume);
    WriteSaved("SetSoundVolume: sound volume saved: " + FloatText(volume));
}

SettingsManager::Languages SettingsManager::GetLanguage() {
    // A missing key returns before the log line, so Unknown is logged only when it was stored.
    if (!Store().HasKey(LanguageKey)) return Languages::Unknown;
    // The enum is based on int, so any stored number converts and may come back as a value with no
    // member. Callers must be ready for that.
    auto language = Languages(Store().GetInt(LanguageKey));
    eng::Log::Write("GetLanguage: language loaded: " + LanguageName(language));
    return language;
}

void SettingsManager::SetLanguage(Languages language) {
    Store().SetInt(LanguageKey, int(language));
    WriteSaved("SetLanguage: language saved: " + LanguageName(language));
}

GameS::GameModes SettingsManager::GetLastGameMode() {
    if (!Store().HasKey(LastGameModeKey)) return GameS::GameModes::Unknown;
    auto mode = GameS::GameModes(Store().GetInt(LastGameModeKey));
    eng::Log::Write("GetLastGameMode: game mode loaded: " + ModeText(mode));
    return mode;
}

void SettingsManager::SetLastGameMode(GameS::GameModes mode) {
    // The number is what lasts between runs: renumbering GameModes would change the meaning of
    // values already stored.
    Store().SetInt(LastGameModeKey, int(mode));
    WriteSaved("SetLastGameMode: game mode saved: " + ModeText(mode));
}

int SettingsManager::GetLastLevel() {
    // The fallback is 1, not 0, because levels are counted from 1.
    return GetInt(LastLevelKey, 1, "GetLastLevel: last level loaded: ");
}
void SettingsManager::SetLastLevel(int level) {
    SetInt(LastLevelKey, level, "SetLastLevel: last level saved: ");
}
int SettingsManager::GetLastScore() {
    return GetInt(LastScoreKey, 0, "GetLastScore: last score loaded: ");
}
void SettingsManager::SetLastScore(int score) {
    SetInt(LastScoreKey, score, "SetLastScore: last score saved: ");
}

int SettingsManager::GetHighscoreRelax() {
    return GetInt(HighscoreRelaxKey, 0, "GetHighscoreRelax: loaded: ");
}
void SettingsManager::SetHighscoreRelax(int score) {
    // The second space belongs to the " saved: " that WriteSaved looks for.
    SetInt(HighscoreRelaxKey, score, "SetHighscoreRelax:  saved: ");
}
int SettingsManager::GetHighscoreChallenge() {
    return GetInt(HighscoreChallengeKey, 0, "GetHighscoreChallenge: highscore loaded: ");
}
void SettingsManager::SetHighscoreChallenge(int score) {
    SetInt(HighscoreChallengeKey, score, "SetHighscoreChallenge: highscore saved: ");
}
int SettingsManager::GetHighscoreHardcore() {
    // Each mode's best score has its own key, so writing one leaves the other two as they were.
    return GetInt(HighscoreHardcoreKey, 0, "GetHighscoreHardcore: loaded: ");
}
void SettingsManager::SetHighscoreHardcore(int score) {
    SetInt(HighscoreHardcoreKey, score, "SetHighscoreHardcore:  saved: ");
}
