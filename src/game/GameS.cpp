#include "game/GameS.h"

#include "game/AdServiceBridge.h"
#include "game/GameScreens.h"

#include "audio/MusicS.h"
#include "audio/SoundFxS.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/FramePolicy.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/DailyRecord.h"
#include "game/SettingsManager.h"
#include "game/ShipControl.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;

namespace {

// Scene references may be unset or their objects gone, so a null one is ignored.
void SetActive(const eng::Ref<eng::Object>& object, bool active) {
    if (object) object->SetActive(active);
}

MusicS* MusicOf(const eng::Ref<eng::Object>& music) {
    return music ? music->Get<MusicS>() : nullptr;
}

void PauseParticles(const eng::Ref<eng::Object>& layer) {
    if (auto* ps = layer ? layer->Get<eng::ParticleSystem>() : nullptr) ps->Pause();
}

void PlayParticles(const eng::Ref<eng::Object>& layer) {
    if (auto* ps = layer ? layer->Get<eng::ParticleSystem>() : nullptr) ps->Play();
}

// Takes the running ship and everything of its level out of the scene; the
// objects go at the end of the frame.
void RemovePlayer() {
    if (ShipControl* ship = ShipControl::Current()) ship->RemoveFromGame();
}

}  // namespace

GameS::~GameS() {
    if (Here()._instance == this) Here()._instance = nullptr;
}

bool GameS::IsPlayableMode(GameModes mode) {
    return mode == GameModes::Relax || mode == GameModes::Challenge || mode == GameModes::Hardore;
}

std::string GameS::ModeName(GameModes mode) {
    switch (mode) {
        case GameModes::Unknown:
            return "Unknown";
        case GameModes::Relax:
            return "Relax";
        case GameModes::Challenge:
            return "Challenge";
        case GameModes::Hardore:
            return "Hardore";
    }
    // Reached by a number outside the enum, which a cast from a stored integer can produce; 7
    // gives "7".
    return std::to_string(int(mode));
}

void GameS::Start() {
    Here()._instance = this;
    if (MusicS* music = MusicOf(Music)) music->SetVolume(SettingsManager::GetMusicVolume());
    SetSoundVolume(SettingsManager::GetSoundVolume());

    AdServiceBridge& ads = AdServiceBridge::Get(GetScene());
    ads.RegisterReceiver();
    ads.Initialise();
    if (!TEST_AD_ID) ads.ShowBanner();

    ComputePlayField();
}

void GameS::ComputePlayField() {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        MultiExtender::Log("GameS: no main camera; the play field stays empty");
        return;
    }
    // orthographicSize is half the visible height. With size 5 on a 1920 by 1080 screen, y runs
    // from -5 to 5 and x from about -8.89 to 8.89. The casts matter, since integer division would
    // turn that ratio into 1. The bounds are centred on the world origin and computed once, from
    // Start.
    const float s = camera->orthographicSize;
    _gameMaxY = s;
    _gameMinY = -s;
    _gameMaxX = s * float(eng::Screen::Width()) / float(eng::Screen::Height());
    _gameMinX = -_gameMaxX;
}

void GameS::StartNewGame(GameModes gameMode) {
    BeginNewGame(gameMode, -1);
}

void GameS::StartDailyChallenge() {
    const int64_t day = DailyRecord::SessionDay();
    const DailyChallenge challenge = DailyRecord::ChallengeOf(day);
    MultiExtender::Log("StartDailyChallenge: " + challenge.Date() + ", seed " +
                       std::to_string(challenge.seed));
    BeginNewGame(challenge.mode, day);
}

void GameS::BeginNewGame(GameModes gameMode, int64_t dailyDay) {
    GameScreens* ui = GameScreens::Current();
    if (ui) {
        SetActive(ui->MenuButton(), true);
        SetActive(ui->ScoreText(), true);
    }
    if (IsInGame) {
        IsInGame = false;
        RemovePlayer();
    }
    // Still the mode and score of the game that ran before.
    SaveHighscore();

    _gameMode = gameMode;
    _level = 1;
    _score = 0;
    _dailyDay = dailyDay;
    // Every player's run of the day draws the same: the game's source starts again from the
    // day's seed before the ship (and with it the level) is made.
    if (IsDailyRun())
        eng::Random::SetGame(
            std::make_unique<eng::SeededRandom>(DailyRecord::ChallengeOf(dailyDay).seed));
    else if (_nextRunSeed)
        eng::Random::SetGame(std::make_unique<eng::SeededRandom>(*_nextRunSeed));
    _nextRunSeed.reset();
    ++_gamesBegun;
    if (PrefabPlayer) GetScene().Instantiate(*PrefabPlayer);
    IsInGame = true;
    if (IsPaused) ResumeGame();
}

void GameS::ContinueSavedGame() {
    // The stored values stay as they are; one that no game could have saved (edited by
    // hand, or a damaged file) means there is no saved game to continue: a mode outside
    // the three would run with enemies standing still, a level below 1 has no quota and
    // never ends, a negative score never came from play.
    _dailyDay = -1;  // a saved game is never a daily run
    _gameMode = SettingsManager::GetLastGameMode();
    if (_gameMode == GameModes::Unknown) {
        MultiExtender::Log("ContinueSavedGame: GameMode=Unknown");
        return;
    }
    if (!IsPlayableMode(_gameMode)) {
        MultiExtender::Log("ContinueSavedGame: GameMode=" + ModeName(_gameMode) +
                           " is no game mode; no saved game");
        _gameMode = GameModes::Unknown;
        return;
    }
    const int level = SettingsManager::GetLastLevel();
    if (level == 0) {
        _level = 0;
        MultiExtender::Log("ContinueSavedGame: Level=0");
        return;
    }
    // A refused saved game leaves the game's level and score as they were: the game
    // has not taken them.
    if (level < 0) {
        MultiExtender::Log("ContinueSavedGame: Level=" + std::to_string(level) +
                           " is below 1; no saved game");
        return;
    }
    const int score = SettingsManager::GetLastScore();
    if (score < 0) {
        MultiExtender::Log("ContinueSavedGame: Score=" + std::to_string(score) +
                           " is below 0; no saved game");
        return;
    }
    if (level > kMaxSavedLevel || score > kMaxSavedScore) {
        MultiExtender::Log("ContinueSavedGame: Level=" + std::to_string(level) +
                           " Score=" + std::to_string(score) +
                           " is beyond what a game can reach; no saved game");
        _gameMode = GameModes::Unknown;
        return;
    }
    _level = level;
    _score = score;
    ++_gamesBegun;

    if (GameScreens* ui = GameScreens::Current()) {
        ui->SwitchMenu();  // the menu is showing, so this hides it
        SetActive(ui->MenuButton(), true);
        SetActive(ui->ScoreText(), true);
    }
    if (PrefabPlayer) GetScene().Instantiate(*PrefabPlayer);
    IsInGame = true;
}

void GameS::EndHardcoreGame() {
    IsInGame = false;
    GameScreens* ui = GameScreens::Current();
    if (ui) SetActive(ui->CaptionText(), false);
    SaveHighscore();
    if (ui) {
        SetActive(ui->MenuButton(), false);
        SetActive(ui->ScoreText(), false);
        SetActive(ui->MainMenuPanel(), true);
    }
    RemovePlayer();
    if (IsPaused) ResumeGame();
}

void GameS::Update() {
    using eng::Motion;
    eng::FramePolicy::SetMotion(IsPaused   ? Motion::Still
                                : IsInGame ? Motion::Full
                                           : Motion::Ambient);
}

// Sets the flag and halts the background layers and the music; other code has to look at IsPaused
// for itself.
void GameS::PauseGame() {
    IsPaused = true;
    StopBackAnim();
    if (MusicS* music = MusicOf(Music)) music->Pause();
}

void GameS::ResumeGame() {
    IsPaused = false;
    StartBackAnim();
    if (MusicS* music = MusicOf(Music)) music->Resume();
}

void GameS::StopBackAnim() {
    PauseParticles(Stars);
    PauseParticles(Clouds);
}

void GameS::StartBackAnim() {
    PlayParticles(Stars);
    PlayParticles(Clouds);
}

void GameS::ShowVideoAd() {
    if (!TEST_SKIP_AD_VIDEO) {
        // The level goes on only when the service reports the video watched.
        AdServiceBridge::Get(GetScene()).ShowRewardedVideo();
        return;
    }
    ShipControl* ship = ShipControl::Current();
    if (!ship || !ship->ContinueLevel()) return;  // a live ship: nothing changes
    if (GameScreens* ui = GameScreens::Current()) ui->HidePanelOnDead();
}

void GameS::PlaySound(const eng::AudioClip* sound) {
    if (!PrefabSoundFx) return eng::Log::Unwired("GameS", "PrefabSoundFx");
    eng::Object* fx = GetScene().Instantiate(*PrefabSoundFx, eng::Vec3{}, eng::Quat::Identity());
    if (auto* player = fx->Get<SoundFxS>()) player->PlaySound(sound, SoundVolume());
}

// Works in units of 1/160 inch. A screen 1080 pixels high at 320 dpi has density 2 and height 540,
// which picks 50 and gives 100 pixels. The limits are strict: exactly 720 still picks 50, and
// exactly 400 picks 32.
void GameS::CalcBannerHeightPixels() {
    const float density = eng::Screen::Dpi() / 160.0f;
    const float h = float(eng::Screen::Height()) / density;
    float bannerDp = 32.0f;
    if (h > 720.0f)
        bannerDp = 90.0f;
    else if (h > 400.0f)
        bannerDp = 50.0f;
    _bannerHeightPixels = density * bannerDp;
}

void GameS::SaveGame() {
    // A daily run is one sitting: the saved game from before it stays as it was.
    if (IsDailyRun()) {
        SaveHighscore();
        return;
    }
    SettingsManager::SetLastGameMode(_gameMode);
    SettingsManager::SetLastLevel(_level);
    SettingsManager::SetLastScore(_score);
    SaveHighscore();
}

void GameS::SaveHighscore() {
    if (IsDailyRun()) {
        DailyRecord::Offer(_dailyDay, _score);
        return;
    }
    switch (_gameMode) {
        case GameModes::Relax:
            if (_score > SettingsManager::GetHighscoreRelax())
                SettingsManager::SetHighscoreRelax(_score);
            break;
        case GameModes::Challenge:
            if (_score > SettingsManager::GetHighscoreChallenge())
                SettingsManager::SetHighscoreChallenge(_score);
            break;
        case GameModes::Hardore:
            if (_score > SettingsManager::GetHighscoreHardcore())
                SettingsManager::SetHighscoreHardcore(_score);
            break;
        case GameModes::Unknown:
            break;
    }
}

void GameS::SaveSettings() {
    if (MusicS* music = MusicOf(Music)) SettingsManager::SetMusicVolume(music->Volume());
    SettingsManager::SetSoundVolume(SoundVolume());
    if (GameScreens* ui = GameScreens::Current()) SettingsManager::SetLanguage(ui->Language());
}

void GameS::OnApplicationPause(bool paused) {
    MultiExtender::Log(std::string("OnApplicationPause: ") + (paused ? "True" : "False"));
    if (!paused) return;  // back from the background: the game stays as it was left

    GameScreens* ui = GameScreens::Current();
    SaveSettings();

    if (!IsInGame) return;
    SaveGame();
    if (IsPaused) return;  // dead or already in the menu: leave the screen as it is
    PauseGame();
    if (ui) {
        SetActive(ui->MenuButton(), false);
        ui->SwitchMenu();
    }
}
