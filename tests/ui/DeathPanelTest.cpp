// The states around a death: the death panel two seconds after it, the video continue once
// the reward is reported, the restart, and the end of a Hardcore game back at the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/GameS.h"
#include "game/SettingsManager.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "support/LogCapture.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Outcome = eng::UiLookup::Outcome;
using Names = std::vector<std::string>;

// A ship with nothing to fire and a director with nothing to spawn (it shows the
// captions): all the interface needs is that the ship can die and come back.
const eng::Template& BareShip() {
    static const eng::Template ship{"Player", {0, -30, 0}, {}, {1, 1, 1}, [](eng::Object& root) {
                                        root.AddComponent<PlayerS>();
                                        root.AddComponent<LevelDirectorS>();
                                    }};
    return ship;
}

class DeathPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(SettingsManager::Languages::English);
    }

    // Starts a game in the mode of that button and lets the ship start.
    PlayerS& Start(test::UiScene& s, const std::string& modeButton) {
        EXPECT_EQ(s.Press("btnNewGame"), Outcome::Done);
        EXPECT_EQ(s.Press(modeButton), Outcome::Done);
        s.Step(2);
        return *PlayerS::Instance();
    }

    test::LogCapture log;
};

TEST_F(DeathPanelTest, TheDeathPanelFollowsTwoSecondsAfterADeath) {
    test::UiScene s(&BareShip());
    PlayerS& ship = Start(s, "ButtonStartRelax");
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore", "TextLevel"}));  // "Level 1"

    ship.Hit("EnemyWeapon");
    s.Step();
    EXPECT_EQ(s.Visible(), (Names{"TextScore", "TextLevel"}));
    EXPECT_EQ(s.Label("TextLevel"), "YOU DIED (F)");
    EXPECT_TRUE(s.Game().IsPaused);

    s.StepSeconds(2.1);
    EXPECT_EQ(s.Visible(), (Names{"PanelOnDead", "TextScore", "TextLevel"}));
    s.StepSeconds(1);
    EXPECT_EQ(s.Visible(), (Names{"PanelOnDead", "TextScore"}));
}

TEST_F(DeathPanelTest, TheVideoContinuesTheLevelOnlyOnceTheRewardIsReported) {
    test::UiScene s(&BareShip());
    PlayerS& ship = Start(s, "ButtonStartChallenge");
    ship.Hit("Wall");
    s.StepSeconds(3.1);

    test::RecordingAdService& ads = *s.Ads();
    ads.requests.clear();
    EXPECT_EQ(s.Press("btnLevelContinue"), Outcome::Done);
    EXPECT_EQ(ads.requests, Names{"ShowRewardedVideo"});
    s.StepSeconds(1);
    EXPECT_EQ(s.Visible(), (Names{"PanelOnDead", "TextScore"}));
    EXPECT_TRUE(s.Game().IsPaused);

    ads.Send("VideoAdsCallBack");
    s.Step();
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_FALSE(s.Game().IsPaused);
    EXPECT_FALSE(ship.IsDead());
    EXPECT_TRUE(ship.IsShieldActive());
}

TEST_F(DeathPanelTest, WithTheTestSwitchTheVideoButtonContinuesAtOnce) {
    test::UiScene s(&BareShip());
    s.Game().TEST_SKIP_AD_VIDEO = true;
    PlayerS& ship = Start(s, "ButtonStartRelax");
    ship.Hit("Asteroid");
    s.StepSeconds(3.1);
    s.Ads()->requests.clear();
    s.Press("btnLevelContinue");
    EXPECT_TRUE(s.Ads()->requests.empty());
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_FALSE(s.Game().IsPaused);
}

TEST_F(DeathPanelTest, RestartPlaysTheLevelAgain) {
    test::UiScene s(&BareShip());
    PlayerS& ship = Start(s, "ButtonStartRelax");
    ship.Hit("EnemyWeapon");
    s.StepSeconds(3.1);
    EXPECT_EQ(s.Press("btnLevelRestart"), Outcome::Done);
    s.Step();
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore", "TextLevel"}));
    EXPECT_EQ(s.Label("TextLevel"), "Level 1");
    EXPECT_FALSE(s.Game().IsPaused);
    EXPECT_FALSE(ship.IsDead());
}

TEST_F(DeathPanelTest, AHardcoreDeathEndsAtTheMainMenu) {
    test::UiScene s(&BareShip());
    PlayerS& ship = Start(s, "ButtonStartHardcore");
    ship.Hit("Boss");
    s.StepSeconds(2.1);
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
    EXPECT_FALSE(s.Game().IsInGame);
    EXPECT_FALSE(s.Game().IsPaused);
    s.Step();
    EXPECT_EQ(PlayerS::Instance(), nullptr);

    // A reward that arrives now finds no ship and changes nothing.
    s.Ads()->Send("VideoAdsCallBack");
    s.Step();
    EXPECT_TRUE(log.Contains("VideoAdsCallBack: no player ship; the reward is ignored"));
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
}

TEST_F(DeathPanelTest, TheBackKeyLeavesTheDeathPanelAlone) {
    test::UiScene s(&BareShip());
    PlayerS& ship = Start(s, "ButtonStartRelax");
    ship.Hit("EnemyWeapon");
    s.StepSeconds(3.1);
    s.Ui().OnBackKey();
    EXPECT_EQ(s.Visible(), (Names{"PanelOnDead", "TextScore"}));
}

}  // namespace
