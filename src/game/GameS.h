#pragma once
// The scene-wide game controller: mode, level, score, pause, the play-field
// rectangle, the sound volume, and the scene objects, templates and sound clips
// that several components share. Starts, continues and ends games, pauses and
// resumes them, saves the running game and the best scores, starts the
// advertising service, and is the one entry point for playing a sound effect.
//
// Passive during play: no per-frame behaviour. Reached through Instance().

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/WeaponTypes.h"

class GameS : public eng::Component {
public:
    // Stored in the preference store by value.
    enum class GameModes : int { Unknown = 0, Relax = 1, Challenge = 2, Hardore = 3 };

    // Scene-set sound clips.
    const eng::AudioClip* SfxExplosion1 = nullptr;
    const eng::AudioClip* SfxExplosion2 = nullptr;
    // Each weapon kind's firing sound at the kind's number (null for a kind without
    // one), and the same by name for the firers that name theirs.
    std::array<const eng::AudioClip*, kinds::kWeaponTypeCount> WeaponSounds{};
    const eng::AudioClip*& SfxWeaponBlastBall = WeaponSound(kinds::WeaponTypes::WeaponBlastBall);
    const eng::AudioClip*& SfxWeaponLaserBeam = WeaponSound(kinds::WeaponTypes::WeaponLaserBeam);
    const eng::AudioClip*& SfxWeaponDoubleBall = WeaponSound(kinds::WeaponTypes::WeaponDouble);
    const eng::AudioClip*& SfxWeaponLaserPulse = WeaponSound(kinds::WeaponTypes::WeaponLaserPulse);
    const eng::AudioClip*& SfxWeaponTripleBall = WeaponSound(kinds::WeaponTypes::WeaponTriple);
    const eng::AudioClip*& SfxWeaponRocket = WeaponSound(kinds::WeaponTypes::WeaponRocketAuto);
    const eng::AudioClip*& WeaponSound(kinds::WeaponTypes type) {
        return WeaponSounds[size_t(kinds::Index(type))];
    }
    // Scene-set templates and objects.
    eng::TemplatePtr PrefabPlayer = nullptr;
    eng::Ref<eng::Object> BossHealth;
    eng::Ref<eng::Object> BossHealthBack;
    eng::Ref<eng::Object> Stars;
    eng::Ref<eng::Object> Clouds;
    eng::Ref<eng::Object> Music;

    // Height of the advertising banner in screen pixels; 0 until computed.
    float BannerHeightPixels() const { return _bannerHeightPixels; }

    bool IsPaused = false;
    bool IsInGame = false;
    bool IsBossFight = false;

    // Current level, counted from 1.
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    // Volume of sound effects, 0..1.
    float SoundVolume() const { return _soundVolume; }
    void SetSoundVolume(float volume) { _soundVolume = volume; }

    eng::TemplatePtr PrefabSoundFx = nullptr;

    // Mode of the running game, or of the last one.
    GameModes GameMode() const { return _gameMode; }
    // Play-field bounds, world units; tested strictly.
    float GameMaxY() const { return _gameMaxY; }
    float GameMinY() const { return _gameMinY; }
    float GameMaxX() const { return _gameMaxX; }
    float GameMinX() const { return _gameMinX; }

    int Score() const { return _score; }
    void SetScore(int score) { _score = score; }
    // Score + points, held at the largest int (a continued game may start near it).
    void AddScore(int points) { _score = eng::SaturatingAdd(_score, points); }

    bool TEST_SKIP_AD_VIDEO = false;
    bool TEST_NO_BANNERS = false;
    bool TEST_AD_ID = false;
    bool TEST_NO_ANALYTICS = false;

    // The single instance, or null before start-up.
    static GameS* Instance() { return Here()._instance; }

    // The two pause tests, as plain functions so that routines can wait on them
    // (`co_await eng::WaitWhile(&GameS::IsHalted)`):
    // the game stands still: no controller yet, or it is paused (per-frame steps do nothing);
    static bool IsHalted() { return !Here()._instance || Here()._instance->IsPaused; }
    // a controller is there and paused (what goes on without a controller).
    static bool IsGamePaused() { return Here()._instance && Here()._instance->IsPaused; }

    void StartNewGame(GameModes gameMode);
    // Starts the day's challenge (DailyRecord::SessionDay): a new Hardcore game (Challenge
    // pace, one life, no continue) on the day's seed, the same for every player, whose score
    // goes to the day's best only and which is never kept as a saved game.
    void StartDailyChallenge();
    // The day (from 1970-01-01) of the running or last game when it is a daily run, else -1.
    int64_t DailyRunDay() const { return _dailyDay; }
    bool IsDailyRun() const { return _dailyDay >= 0; }
    void ContinueSavedGame();
    // The next new game that is not a daily run draws from a source started from `seed`
    // (a run recorded alone, which a fresh replay starts the same way); once.
    void SetNextRunSeed(uint64_t seed) { _nextRunSeed = seed; }
    // Writes the settings the game holds while it runs (the volumes, the language) to the
    // preference store, as going to the background does.
    void SaveSettings();
    // Games started or continued so far.
    int64_t GamesBegun() const { return _gamesBegun; }
    void EndHardcoreGame();
    void PauseGame();
    void ResumeGame();
    void ShowVideoAd();
    // Plays one effect at the current SoundVolume on its own one-shot object.
    void PlaySound(const eng::AudioClip* sound);
    void CalcBannerHeightPixels();
    // Level + 1, held at the largest int.
    void GoNextLevel() { _level = eng::SaturatingAdd(_level, 1); }

    // The member name of a mode ("Relax", "Hardore"), or its number when none matches.
    static std::string ModeName(GameModes mode);
    // Relax, Challenge or Hardore: a mode a game can run in.
    static bool IsPlayableMode(GameModes mode);
    // The most a saved game can hold. A level takes a dozen seconds at the least (its
    // quota of enemies comes one every 3 s or more), and a game scores under 50 points a
    // second (an enemy 100 every 3 s, an asteroid 50 every 4 s, a boss 200 a level): a
    // million levels or a thousand million points are months of play without a stop.
    // Beyond them a saved game was made by hand or damaged, and is no saved game.
    static constexpr int kMaxSavedLevel = 1'000'000;
    static constexpr int kMaxSavedScore = 1'000'000'000;

    ~GameS() override;

protected:
    void Start() override;
    // Tells the engine what the screen shows: a game in play, the menu over the drifting
    // background, or a world held still under the pause menu or the death panel.
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // StartNewGame, and StartDailyChallenge with its day (-1 for any other game).
    void BeginNewGame(GameModes gameMode, int64_t dailyDay);
    void SaveGame();
    void SaveHighscore();
    void StopBackAnim();
    void StartBackAnim();
    void ComputePlayField();

    float _bannerHeightPixels = 0;
    int _level = 0;
    float _soundVolume = 0;
    GameModes _gameMode = GameModes::Unknown;
    float _gameMaxY = 0, _gameMinY = 0, _gameMaxX = 0, _gameMinX = 0;
    int _score = 0;
    int64_t _dailyDay = -1;
    std::optional<uint64_t> _nextRunSeed;
    int64_t _gamesBegun = 0;

    // The state of the current game (see Context.h).
    struct State {
        GameS* _instance = nullptr;
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
};
