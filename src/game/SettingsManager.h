#pragma once
// The settings store: the game's nine persistent values in the preference store.
//
// A static class with no state of its own. Every read and write goes straight to
// eng::PreferenceStore::Instance(); nothing is cached, nothing is range-checked,
// and the setters never ask the store to write its file (the application saves it
// at the end of the frame, on going to the background and on quitting).
//
// Every operation writes one line to the platform log, beginning with its own
// name and ending in the value: floats in their shortest form ("0.3"), integers
// in decimal, a language or game mode by its member name ("English", "Hardore"),
// or by its number when no member has it. GetLanguage and GetLastGameMode write
// their line only when their key exists.
//
// Keys and what a missing key reads as:
//   "MusicVolume" float 0.3     "SoundVolume" float 0.9     "Language" int 9 (Unknown)
//   "HighscoreRelax", "HighscoreChallenge", "HighscoreHardcore" int 0
//   "LastGameMode" int 0 (Unknown)   "LastLevel" int 1   "LastScore" int 0

#include <string>

#include "game/GameS.h"

class SettingsManager {
public:
    // Stored by number; there is no member with the value 0. Every language the game speaks,
    // with its stored number: a new one takes the next free number (9 is Unknown) and has its
    // texts in src/ui/lang/<member>.cpp (ui/LanguagePack.h).
#define VELKARO_LANGUAGES(X) \
    X(Russian, 1)            \
    X(English, 2)            \
    X(Chinese, 3)            \
    X(Korean, 4)             \
    X(Spanish, 5)            \
    X(German, 6)             \
    X(Hindi, 7)              \
    X(Portuguese, 8)
#define VELKARO_LANGUAGE_MEMBER(member, value) member = value,
    enum class Languages : int {
        VELKARO_LANGUAGES(VELKARO_LANGUAGE_MEMBER) Unknown = 9,
    };
#undef VELKARO_LANGUAGE_MEMBER

    SettingsManager() = delete;

    // Volumes, 0..1 by intent (stored as given).
    static float GetMusicVolume();
    static void SetMusicVolume(float volume);
    static float GetSoundVolume();
    static void SetSoundVolume(float volume);

    static Languages GetLanguage();
    static void SetLanguage(Languages language);

    // The saved game: mode, level (counted from 1), score.
    static GameS::GameModes GetLastGameMode();
    static void SetLastGameMode(GameS::GameModes mode);
    static int GetLastLevel();
    static void SetLastLevel(int level);
    static int GetLastScore();
    static void SetLastScore(int score);

    // Best scores; the setters overwrite, the caller keeps only a higher score.
    static int GetHighscoreRelax();
    static void SetHighscoreRelax(int score);
    static int GetHighscoreChallenge();
    static void SetHighscoreChallenge(int score);
    static int GetHighscoreHardcore();
    static void SetHighscoreHardcore(int score);

    // The member name of a language ("English"), or its number when none matches.
    static std::string LanguageName(Languages language);

private:
    static constexpr const char* MusicVolumeKey = "MusicVolume";
    static constexpr const char* SoundVolumeKey = "SoundVolume";
    static constexpr const char* LanguageKey = "Language";
    static constexpr const char* HighscoreRelaxKey = "HighscoreRelax";
    static constexpr const char* HighscoreChallengeKey = "HighscoreChallenge";
    static constexpr const char* HighscoreHardcoreKey = "HighscoreHardcore";
    static constexpr const char* LastGameModeKey = "LastGameMode";
    static constexpr const char* LastLevelKey = "LastLevel";
    static constexpr const char* LastScoreKey = "LastScore";
    static constexpr float DefaultMusicValue = 0.3f;
    static constexpr float DefaultSoundValue = 0.9f;

    static int GetInt(const char* key, int fallback, const char* logText);
    static void SetInt(const char* key, int value, const char* logText);
    // Writes a "... saved: value" line, worded for a run that saves nothing when it is one.
    static void WriteSaved(std::string line);
};
