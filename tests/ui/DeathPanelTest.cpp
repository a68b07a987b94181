// The states around a death: the death panel two seconds after it, the video continue once
// the reward is reported, the restart, and the end of a Hardcore game back at the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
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
    // The language is set after the fresh install and before a test builds its UiScene. A fresh
    // install alone comes up in Chinese, and the labels expected below, such as "Level 1", are
    // English.
    void SetUp() override {
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(SettingsManager::Languages::English);
    }

    // Starts a game in the mode of that button and lets the ship start.
    PlayerS& Start(test::UiScene& s, const std::string& modeButton) {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a reference. A refused press is recorded and the function carries on.
        EXPECT_EQ(s.Press("btnNewGame"), Outcome::Done);
        EXPECT_EQ(s.Press(modeButton), Outcome::Done);
        // The ship has to exist before Instance() is dereferenced, so the frames come first, and
        // the scene must have been built with a ship template.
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
    // One frame after the hit the game is already paused and the menu button gone, but the panel
    // is still to come.
    s.Step();
    EXPECT_EQ(s.Visible(), (Names{"TextScore", "TextLevel"}));
    EXPECT_EQ(s.Label("TextLevel"), "YOU DIED (F)");
    EXPECT_TRUE(s.Game().IsPaused);

    // 2.1 seconds lands just past the two-second delay. The death message is still up then and has
    // gone a second later, so the tests that wait 3.1 seconds find the panel without it.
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
    // Requests made before the press are dropped, so the comparison below sees only what the
    // button itself asked for.
    ads.requests.clear();
    EXPECT_EQ(s.Press("btnLevelContinue"), Outcome::Done);
    EXPECT_EQ(ads.requests, Names{"ShowRewardedVideo"});
    // A whole second without a report shows that asking for the video does not by itself continue
    // the game.
    s.StepSeconds(1);
    EXPECT_EQ(s.Visible(), (Names{"PanelOnDead", "TextScore"}));
    EXPECT_TRUE(s.Game().IsPaused);

    ads.Send("VideoAdsCallBack");
    s.Step();
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_FALSE(s.Game().IsPaused);
    // This is the same PlayerS that was hit, so continuing revives the ship and does not replace
    // it.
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
    // No frame runs between the press and these checks: the game resumes inside the click, without
    // a request to the service.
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
    // Unlike the video continue, a restart announces the level again, so TextLevel is back.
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
    // The menu is back before the ship is gone; it takes one more frame for Instance() to become
    // null, and the ship reference is not used after that.
    s.Step();
    EXPECT_EQ(PlayerS::Instance(), nullptr);

    // A reward that arrives now finds no ship and changes nothing.
    s.Ads()->Send("VideoAdsCallBack");
    s.Step();
    EXPECT_TRUE(log.Contains("VideoAdsCallBack: no player ship; the reward is ignored"));
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
}

TEST_F(DeathPanelTest, ARewardTheShipRefusesChangesNothingOnScreen) {
    // A late or repeated reward reaches a ship that is not dead: over the paused menu,
    // and in play right after a continue.
    struct Case {
        const char* name;
        void (*setUp)(test::UiScene& s, PlayerS& ship);
        Names visible;
        bool paused;
    };
    const Case cases[] = {
        {"paused menu",
         [](test::UiScene& s, PlayerS&) { EXPECT_EQ(s.Press("ButtonMenu"), Outcome::Done); },
         {"PanelMenu", "TextScore"},
         true},
        {"playing after a continue",
         [](test::UiScene& s, PlayerS& ship) {
             ship.Hit("Wall");
             s.StepSeconds(3.1);
             s.Ads()->Send("VideoAdsCallBack");
             s.Step();
         },
         {"ButtonMenu", "TextScore"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiScene s(&BareShip());
        PlayerS& ship = Start(s, "ButtonStartChallenge");
        s.StepSeconds(3.1);  // the level caption has gone
        c.setUp(s, ship);
        ASSERT_EQ(s.Visible(), c.visible);

        s.Ads()->Send("VideoAdsCallBack");
        s.Step();
        EXPECT_EQ(s.Visible(), c.visible);
        EXPECT_EQ(s.Game().IsPaused, c.paused);
        EXPECT_FALSE(ship.IsShieldActive() && c.paused);
    }
}

TEST_F(DeathPanelTest, TheBackKeyClosesTheStandInsPageOnTopAndNothingElse) {
    // The stand-in's pages cover the game: the back key closes the page, even pressed twice
    // in one frame, and the game under it stays as it was.
    struct Case {
        const char* name;
        void (*open)(test::UiScene& s, PlayerS& ship);
        bool (eng::DesktopAdService::*shown)() const;
        Names visible;
    };
    const Case cases[] = {
        {"more-games page over the paused menu",
         [](test::UiScene& s, PlayerS&) {
             EXPECT_EQ(s.Press("ButtonMenu"), Outcome::Done);
             EXPECT_EQ(s.Press("btnMoreGames"), Outcome::Done);
         },
         &eng::DesktopAdService::IsMoreGamesShown,
         {"PanelMenu", "TextScore"}},
        {"video over the death panel",
         [](test::UiScene& s, PlayerS& ship) {
             ship.Hit("Wall");
             s.StepSeconds(3.1);
             EXPECT_EQ(s.Press("btnLevelContinue"), Outcome::Done);
         },
         &eng::DesktopAdService::IsVideoShown,
         {"PanelOnDead", "TextScore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiScene s(&BareShip(), false);
        auto owned = std::make_unique<eng::DesktopAdService>();
        eng::DesktopAdService& ads = *owned;
        eng::AdService::SetCurrent(std::move(owned));
        s.Step();
        PlayerS& ship = Start(s, "ButtonStartChallenge");
        s.StepSeconds(3.1);  // the video has loaded, the level caption has gone
        c.open(s, ship);
        s.Step();
        ASSERT_TRUE((ads.*c.shown)());

        eng::Input::PressBack();
        eng::Input::PressBack();
        s.Step();
        EXPECT_FALSE((ads.*c.shown)());
        EXPECT_EQ(s.Visible(), c.visible);
        EXPECT_TRUE(s.Game().IsPaused);
        EXPECT_TRUE(ship.IsDead() == (c.shown == &eng::DesktopAdService::IsVideoShown));
        s.StepSeconds(6);
        EXPECT_EQ(s.Visible(), c.visible) << "a video closed early gives no reward";
    }
}

TEST_F(DeathPanelTest, ARewardBeforeTheDeathPanelKeepsThePanelAway) {
    // The reward comes one second after the death: the ship is back, and two seconds
    // after the death the panel does not show over the running game.
    test::UiScene s(&BareShip());
    PlayerS& ship = Start(s, "ButtonStartChallenge");
    s.StepSeconds(3.1);
    ship.Hit("Wall");
    s.StepSeconds(1);
    s.Ads()->Send("VideoAdsCallBack");
    s.Step();
    ASSERT_FALSE(ship.IsDead());
    s.StepSeconds(3);
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_TRUE(s.Game().IsInGame);
    EXPECT_FALSE(s.Game().IsPaused);
    EXPECT_EQ(PlayerS::Instance(), &ship);
}

TEST_F(DeathPanelTest, NothingUndoesAHardcoreDeath) {
    // A reward (or the restart) one second after the death leaves the ship dead, and the
    // game ends two seconds after the death as every Hardcore game does.
    for (const char* way : {"reward", "restart"}) {
        SCOPED_TRACE(way);
        test::UiScene s(&BareShip());
        PlayerS& ship = Start(s, "ButtonStartHardcore");
        s.StepSeconds(3.1);
        ship.Hit("Wall");
        s.StepSeconds(1);
        if (std::string(way) == "reward")
            s.Ads()->Send("VideoAdsCallBack");
        else
            ship.RestartLevel();
        s.Step();
        EXPECT_TRUE(ship.IsDead());
        EXPECT_TRUE(log.Contains("a Hardcore death is final"));
        s.StepSeconds(1.1);
        EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
        EXPECT_FALSE(s.Game().IsInGame);
        s.Step();
        EXPECT_EQ(PlayerS::Instance(), nullptr);
    }
}

TEST_F(DeathPanelTest, ADeathBehindThePausedMenuTakesTheScreen) {
    // Both ways on from the death panel end in play with no menu over the game.
    for (const char* way : {"reward", "btnLevelRestart"}) {
        SCOPED_TRACE(way);
        test::UiScene s(&BareShip());
        PlayerS& ship = Start(s, "ButtonStartChallenge");
        s.StepSeconds(3.1);
        ASSERT_EQ(s.Press("ButtonMenu"), Outcome::Done);
        ship.Hit("EnemyWeapon");
        s.Step();
        EXPECT_EQ(s.Visible(), (Names{"TextScore", "TextLevel"}));
        s.StepSeconds(2.1);
        EXPECT_EQ(s.Visible(), (Names{"PanelOnDead", "TextScore", "TextLevel"}));

        if (std::string(way) == "reward")
            s.Ads()->Send("VideoAdsCallBack");
        else
            EXPECT_EQ(s.Press(way), Outcome::Done);
        s.Step();
        EXPECT_EQ(s.Visible()[0], "ButtonMenu");
        EXPECT_FALSE(s.Game().IsPaused);
        s.Ui().OnBackKey();  // the menu button: the paused menu, not a game paused with nothing
        EXPECT_EQ(s.Visible()[0], "PanelMenu");
        EXPECT_TRUE(s.Game().IsPaused);
    }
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
