#pragma once
// Reads and writes the game's persistent values in the preference store: the two
// volumes, the interface language, the saved game (mode, level, score) and the
// best score of each mode. Every read and write goes straight to the store;
// nothing is cached. Each operation writes one line to the platform log (the
// language and game-mode getters only when their key exists).

#include <string>

#include "game/GameS.h"

class SettingsManager {
public:
    SettingsManager() = delete;

    // Stored by value; there is no member with the value 0.
    enum class Languages : int {
        Russian = 1,
        English = 2,
        Chinese = 3,
        Korean = 4,
        Spanish = 5,
        German = 6,
        Hindi = 7,
        Portuguese = 8,
        Unknown = 9,
    };

    static float GetMusicVolume();
    static void SetMusicVolume(float volume);
    static float GetSoundVolume();
    static void SetSoundVolume(float volume);
    static Languages GetLanguage();
    static void SetLanguage(Languages language);
    static GameS::GameModes GetLastGameMode();
    static void SetLastGameMode(GameS::GameModes mode);
    static int GetLastLevel();
    static void SetLastLevel(int level);
    static int GetLastScore();
    static void SetLastScore(int score);
    static int GetHighscoreRelax();
    static void SetHighscoreRelax(int score);
    static int GetHighscoreChallenge();
    static void SetHighscoreChallenge(int score);
    static int GetHighscoreHardcore();
    static void SetHighscoreHardcore(int score);

    // The member name of a language ("English"), or its number when none matches.
    static std::string LanguageName(Languages language);
};
