// The game controller: start-up, starting and continuing games, the best-score rule,
// going to the background, the banner height and the play field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/MusicS.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerS.h"
#include "support/LogCapture.h"
#include "support/MiniScene.h"
#include "ui/UIScript.h"

namespace {

using Modes = GameS::GameModes;
using test::MiniScene;

eng::PreferenceStore& Store() {
    return eng::PreferenceStore::Instance();
}

// Gives the keys that exist, in the order of this list and not of their writing, so a test can
// compare the result with a fixed vector.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const char* k :
         {"MusicVolume", "SoundVolume", "Language", "HighscoreRelax", "HighscoreChallenge",
          "HighscoreHardcore", "LastGameMode", "LastLevel", "LastScore"})
        if (Store().HasKey(k)) keys.push_back(k);
    return keys;
}

// The height of the field is fixed at 42 each way and the width follows the screen's shape: 42 *
// 540 / 960 = 23.625, and 42 * 600 / 800 = 31.5. The second row has the first one's shape at twice
// the size, so its field must be the same.
TEST(GameStartUpTest, ReadsTheVolumesAndMeasuresTheFieldFromTheCamera) {
    struct {
        int width, height;
        float maxX;
    } const screens[] = {{540, 960, 23.625f}, {1080, 1920, 23.625f}, {600, 800, 31.5f}};
    for (const auto& s : screens) {
        // With false the scene has not started the game yet. The screen and the volumes must be
        // set before the first step, because start-up reads them there.
        MiniScene mini(false);
        eng::Screen::Set(s.width, s.height, 160);
        Store().SetFloat("MusicVolume", 0.4f);
        Store().SetFloat("SoundVolume", 0.6f);
        mini.Step();
        GameS* game = mini.Game();
        EXPECT_EQ(GameS::Instance(), game);
        EXPECT_FLOAT_EQ(game->GameMaxY(), 42);
        EXPECT_FLOAT_EQ(game->GameMinY(), -42);
        EXPECT_FLOAT_EQ(game->GameMaxX(), s.maxX) << s.width << "x" << s.height;
        EXPECT_FLOAT_EQ(game->GameMinX(), -s.maxX);
        EXPECT_FLOAT_EQ(game->SoundVolume(), 0.6f);
        EXPECT_FLOAT_EQ(mini.music->Get<MusicS>()->Volume(), 0.4f);
        EXPECT_FALSE(game->IsInGame);
        EXPECT_FALSE(game->IsPaused);
        EXPECT_EQ(game->GameMode(), Modes::Unknown);
        EXPECT_EQ(game->Level(), 0);
        EXPECT_FLOAT_EQ(game->BannerHeightPixels(), 0);
        EXPECT_EQ(PlayerS::Instance(), nullptr) << "no game runs after start-up";
    }
}

// The height in pixels is first turned into units of 1/160 inch, which choose the banner, and the
// banner's height is then turned back. For 320 dpi and 1280 px that is 640 units, a banner of 50
// and so 100 px. The rows at 720 and 721 pin the edge between 50 and 90, and those at 400 units
// give 32.
TEST(GameBannerTest, HeightByDensityIndependentScreenHeight) {
    struct {
        float dpi;
        int height;
        float pixels;
    } const cases[] = {{160, 800, 90}, {320, 1280, 100}, {160, 400, 32},
                       {160, 720, 50}, {160, 721, 90},   {240, 600, 48}};
    MiniScene mini;
    for (const auto& c : cases) {
        eng::Screen::Set(540, c.height, c.dpi);
        mini.Game()->CalcBannerHeightPixels();
        EXPECT_FLOAT_EQ(mini.Game()->BannerHeightPixels(), c.pixels)
            << c.dpi << " dpi, " << c.height << " px";
    }
}

// Members are built in the order they are declared, so the scene must stay above the pointer taken
// from it.
class GameTest : public ::testing::Test {
protected:
    MiniScene mini;
    GameS* game = mini.Game();
};

TEST_F(GameTest, NewGameOverARunningOneClearsTheOldAndOffersItsScoreToItsMode) {
    PlayerS* old = mini.StartGame(Modes::Relax);
    mini.StepSeconds(6.1);
    ASSERT_EQ(old->Enemies().size(), 1u);
    // These references turn false once their objects are gone, so they can be asked after the step
    // in which a plain pointer would dangle.
    eng::Ref<eng::Object> oldShip = &old->GetObject();
    eng::Ref<eng::Object> oldEnemy = old->Enemies()[0];
    game->SetScore(500);
    game->SetLevel(2);
    mini.Ui()->OnBtnMenuClick();  // the mode buttons are reached from the paused menu
    ASSERT_TRUE(game->IsPaused);

    game->StartNewGame(Modes::Challenge);
    // Destruction has two stages: StartNewGame marks the old objects at once, and the next step
    // removes them. That is why they are still reachable here and gone further down.
    EXPECT_TRUE(oldShip->IsDestroying()) << "the old ship goes before the new one starts";
    EXPECT_TRUE(oldEnemy->IsDestroying());
    EXPECT_EQ(Store().GetInt("HighscoreRelax"), 500);
    // The old score belongs to the mode it was played in. A key for Challenge would mean that the
    // mode was switched before the score was offered.
    EXPECT_FALSE(Store().HasKey("HighscoreChallenge"));
    EXPECT_EQ(game->GameMode(), Modes::Challenge);
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_TRUE(game->IsInGame);
    EXPECT_FALSE(game->IsPaused) << "a paused game is resumed";

    mini.Step();
    EXPECT_FALSE(oldShip);
    EXPECT_FALSE(oldEnemy);
    EXPECT_EQ(mini.CountNamed("PlayerShip"), 1);
    ASSERT_NE(PlayerS::Instance(), nullptr);
    EXPECT_NE(&PlayerS::Instance()->GetObject(), oldShip.get());
    EXPECT_EQ(PlayerS::Instance()->GetObject().Position(), eng::Vec3(0, -30, 0));
}

TEST_F(GameTest, TheFirstGameAfterInstallationStoresNoBestScore) {
    mini.StartGame(Modes::Challenge);
    // With a start position of 0, rfind finds the word only at the very beginning of the key, so
    // npos means that the key is no best score.
    for (const std::string& key : Keys()) EXPECT_EQ(key.rfind("Highscore", 0), std::string::npos);
}

// An equal score is not higher and is not written, and neither is a 0 when no best exists yet. The
// rows with -1 need a store without the key, so they rely on each new scene starting with an empty
// one.
TEST_F(GameTest, BestScoreIsWrittenOnlyWhenHigherAndOnce) {
    struct {
        int stored;  // < 0: no key yet
        int score;
        int expected;
        int writes;
    } const cases[] = {
        {500, 500, 500, 0}, {500, 499, 500, 0}, {500, 600, 600, 1}, {-1, 0, 0, 0}, {-1, 50, 50, 1}};
    for (const auto& c : cases) {
        MiniScene m;
        if (c.stored >= 0) Store().SetInt("HighscoreChallenge", c.stored);
        m.StartGame(Modes::Challenge);
        m.Game()->SetScore(c.score);
        // The capture begins after the game has started, so the count covers the two pauses below
        // and nothing before them.
        test::LogCapture log;
        m.scene.SendApplicationPause(true);
        m.scene.SendApplicationPause(false);
        m.scene.SendApplicationPause(true);  // the same score at the next saving moment
        EXPECT_EQ(log.Count("SetHighscoreChallenge"), c.writes) << c.stored << " " << c.score;
        // Where no key existed and nothing was written, the fallback of -1 must come back. This
        // tells a missing key from a stored 0.
        EXPECT_EQ(Store().GetInt("HighscoreChallenge", -1),
                  c.stored < 0 && c.writes == 0 ? -1 : c.expected);
    }
}

// Without a running game there is no level or score to save, so no key of a saved game or a best
// score may appear, and nothing is paused.
TEST_F(GameTest, BackgroundInTheMenuStoresOnlyTheVolumesAndTheLanguage) {
    test::LogCapture log;
    mini.scene.SendApplicationPause(true);
    EXPECT_TRUE(log.Contains("OnApplicationPause: True"));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"MusicVolume", "SoundVolume", "Language"}));
    EXPECT_FALSE(game->IsPaused);
    EXPECT_TRUE(MiniScene::IsActive(mini.panelMenu));
}

TEST_F(GameTest, BackgroundInAGameSavesItAndPausesBehindTheOpenMenu) {
    mini.StartGame(Modes::Hardore);
    game->SetLevel(3);
    game->SetScore(1700);
    // Starting the game closed the menu. This makes sure that the open menu seen below is the work
    // of the pause handler.
    ASSERT_FALSE(MiniScene::IsActive(mini.panelMenu));
    mini.scene.SendApplicationPause(true);
    EXPECT_EQ(Store().GetInt("LastGameMode"), int(Modes::Hardore));
    EXPECT_EQ(Store().GetInt("LastLevel"), 3);
    EXPECT_EQ(Store().GetInt("LastScore"), 1700);
    EXPECT_EQ(Store().GetInt("HighscoreHardcore"), 1700);
    EXPECT_TRUE(game->IsPaused);
    EXPECT_TRUE(mini.stars->Get<eng::ParticleSystem>()->IsPaused());
    EXPECT_FALSE(MiniScene::IsActive(mini.buttonMenu));
    EXPECT_TRUE(MiniScene::IsActive(mini.panelMenu));

    test::LogCapture log;
    // Coming back must not resume by itself: the game would run on behind the open menu.
    mini.scene.SendApplicationPause(false);
    mini.Step();
    EXPECT_TRUE(log.Contains("OnApplicationPause: False"));
    EXPECT_TRUE(game->IsPaused) << "the game stays as it was left";
    EXPECT_TRUE(MiniScene::IsActive(mini.panelMenu));
}

TEST_F(GameTest, BackgroundWhileDeadSavesButLeavesTheScreenAlone) {
    PlayerS* ship = mini.StartGame(Modes::Challenge);
    game->SetScore(250);
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("EnemyRam"));
    mini.Step();
    // The death has already paused the game. The pause handler therefore meets a game that is in
    // play but paused, and has to save it without touching the panels.
    ASSERT_TRUE(game->IsPaused);
    mini.buttonMenu->SetActive(true);  // whatever it shows, the handler leaves it
    mini.scene.SendApplicationPause(true);
    EXPECT_EQ(Store().GetInt("LastScore"), 250);
    EXPECT_EQ(Store().GetInt("HighscoreChallenge"), 250);
    EXPECT_FALSE(MiniScene::IsActive(mini.panelMenu)) << "the menu is not opened";
    EXPECT_TRUE(MiniScene::IsActive(mini.buttonMenu));
}

// The expected mode shows how far the loading got. A level below 1 or a score below 0 is refused
// after the mode was taken, while an unknown mode or a value beyond the limits leaves it Unknown.
// The rows with a limit plus 1 test the first value that is too high.
TEST_F(GameTest, ContinueWithoutAUsableSavedGameOnlyLogs) {
    // Values no game could have saved (edited by hand, a damaged file) count as no saved
    // game; they stay in the store as they are.
    constexpr int kNoKey = INT32_MIN;
    struct {
        int mode;
        int level;
        int score;
        const char* line;
        Modes modeAfter;
    } const cases[] = {
        {kNoKey, 3, 0, "ContinueSavedGame: GameMode=Unknown", Modes::Unknown},
        {int(Modes::Relax), 0, 0, "ContinueSavedGame: Level=0", Modes::Relax},
        {7, 3, 0, "ContinueSavedGame: GameMode=7 is no game mode", Modes::Unknown},
        {-1, 3, 0, "ContinueSavedGame: GameMode=-1 is no game mode", Modes::Unknown},
        {int(Modes::Challenge), -3, 0, "ContinueSavedGame: Level=-3 is below 1", Modes::Challenge},
        {int(Modes::Challenge), INT32_MIN, 0, "is below 1", Modes::Challenge},
        {int(Modes::Relax), 2, -500, "ContinueSavedGame: Score=-500 is below 0", Modes::Relax},
        // Beyond what any game reaches: no saved game, as an unknown mode.
        {int(Modes::Challenge), INT32_MAX, 2147483600,
         "ContinueSavedGame: Level=2147483647 Score=2147483600 is beyond what a game can reach",
         Modes::Unknown},
        {int(Modes::Hardore), GameS::kMaxSavedLevel + 1, 0, "is beyond what a game can reach",
         Modes::Unknown},
        {int(Modes::Relax), 2, GameS::kMaxSavedScore + 1, "is beyond what a game can reach",
         Modes::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MiniScene m;
        // The marker leaves the key out altogether, so INT32_MIN is not itself tested as a mode.
        if (c.mode != kNoKey) Store().SetInt("LastGameMode", c.mode);
        Store().SetInt("LastLevel", c.level);
        Store().SetInt("LastScore", c.score);
        const int levelBefore = m.Game()->Level(), scoreBefore = m.Game()->Score();
        test::LogCapture log;
        m.Game()->ContinueSavedGame();
        // A ship appears with a step, so a game started by mistake would show itself in the checks
        // below.
        m.Step();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(m.Game()->GameMode(), c.modeAfter);
        // The level after start-up is 0 as well, so for a stored 0 this comparison could not tell
        // a refused level from a taken one.
        if (c.level != 0) {
            EXPECT_EQ(m.Game()->Level(), levelBefore) << "the refused level is not taken";
            EXPECT_EQ(m.Game()->Score(), scoreBefore);
        }
        EXPECT_FALSE(m.Game()->IsInGame);
        EXPECT_EQ(PlayerS::Instance(), nullptr);
        EXPECT_TRUE(MiniScene::IsActive(m.panelMenu)) << "the menu stays";
        EXPECT_EQ(Store().GetInt("LastLevel"), c.level) << "the stored values stay";
        EXPECT_EQ(Store().GetInt("LastScore"), c.score);
    }
}

TEST_F(GameTest, AGameNearTheLimitsHoldsItsScoreAndLevelThere) {
    // No saved game comes near them (the store's are bounded); the adds hold them anyway.
    PlayerS* player = mini.StartGame(Modes::Relax);
    ASSERT_NE(player, nullptr);
    game->SetLevel(INT32_MAX);
    // This leaves room for 47 points below INT32_MAX (2147483647). The 100 points of the next
    // enemy would overflow a plain int addition, so the sum has to stop at the limit.
    game->SetScore(2147483600);

    player->EnemyDestroyed(nullptr);  // 100 points
    EXPECT_EQ(game->Score(), INT32_MAX);
    // These adds start from the limit itself, so an asteroid's and a boss's points must leave the
    // score exactly where it is.
    player->AsteroidDestroyed(nullptr);
    player->BossDestroyed();
    EXPECT_EQ(game->Score(), INT32_MAX);

    // The level's quota of enemies out: the next level's caption, then the level stays put.
    mini.StepSeconds(3.1);
    // Enemies that leave count toward the level's quota just as destroyed ones do, so this
    // finishes the level without a shot.
    for (int i = 0; i < player->EnemiesPerLevel(); ++i) player->EnemyIsOut();
    mini.Step();
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Level 2147483647");
    mini.StepSeconds(6.5);
    EXPECT_EQ(game->Level(), INT32_MAX);
    EXPECT_EQ(game->Score(), INT32_MAX);
    // The level end above reached the limit through play. The direct call checks that GoNextLevel
    // holds it by itself.
    game->GoNextLevel();
    EXPECT_EQ(game->Level(), INT32_MAX);
}

// The level starts with the 900 points already on the score, unlike a new game, which begins at
// level 1 with 0. The saved keys are read and not used up, so the same game can be continued
// again.
TEST_F(GameTest, ContinueStartsTheSavedLevelWithTheSavedScore) {
    Store().SetInt("LastGameMode", int(Modes::Hardore));
    Store().SetInt("LastLevel", 4);
    Store().SetInt("LastScore", 900);
    game->ContinueSavedGame();
    mini.Step();
    EXPECT_EQ(game->GameMode(), Modes::Hardore);
    EXPECT_EQ(game->Level(), 4);
    EXPECT_EQ(game->Score(), 900);
    EXPECT_TRUE(game->IsInGame);
    ASSERT_NE(PlayerS::Instance(), nullptr);
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Level 4");
    EXPECT_FALSE(MiniScene::IsActive(mini.panelMenu));
    EXPECT_TRUE(MiniScene::IsActive(mini.buttonMenu));
    EXPECT_TRUE(MiniScene::IsActive(mini.textScore));
    EXPECT_EQ(Store().GetInt("LastLevel"), 4) << "the saved values stay";
}

// The whole cycle of pause and resume runs once for the stars and once for the clouds, so the
// second round also shows that a resumed game can be paused again.
TEST_F(GameTest, PauseAndResumeHoldAndReleaseTheBackground) {
    for (eng::Object* layer : {mini.stars, mini.clouds}) {
        game->PauseGame();
        EXPECT_TRUE(game->IsPaused);
        EXPECT_TRUE(layer->Get<eng::ParticleSystem>()->IsPaused());
        game->ResumeGame();
        EXPECT_FALSE(game->IsPaused);
        EXPECT_TRUE(layer->Get<eng::ParticleSystem>()->IsPlaying());
    }
}

// No step runs between the two calls and the counts, so neither object has had the time to go
// away. One shared object would give a count of 1.
TEST_F(GameTest, EverySoundGetsItsOwnObjectAtTheOrigin) {
    game->PlaySound(game->SfxExplosion1);
    game->PlaySound(game->SfxExplosion2);
    EXPECT_EQ(mini.soundsPlayed, 2);
    for (eng::Object* o : mini.Named("SoundFx")) EXPECT_EQ(o->Position(), eng::Vec3());
    EXPECT_EQ(mini.CountNamed("SoundFx"), 2);
}

// The names follow the spelling of the enum members, which differs from that of the stored keys:
// Hardore here, HighscoreHardcore in the store. Neither can be built from the other. A value
// outside the enum gives its number, so a damaged mode stays readable in text.
TEST(GameModeNameTest, MemberNamesOrTheNumber) {
    EXPECT_EQ(GameS::ModeName(Modes::Unknown), "Unknown");
    EXPECT_EQ(GameS::ModeName(Modes::Relax), "Relax");
    EXPECT_EQ(GameS::ModeName(Modes::Challenge), "Challenge");
    EXPECT_EQ(GameS::ModeName(Modes::Hardore), "Hardore");
    EXPECT_EQ(GameS::ModeName(Modes(7)), "7");
}

}  // namespace
