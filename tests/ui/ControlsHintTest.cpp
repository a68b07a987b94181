// The first-run controls hint on the real game scene: it shows over a game being played
// until the ship is first steered, hides while paused or dead, never shows again once
// dismissed (also in a later run), and names only the devices the player has.
#include <gtest/gtest.h>

#include <string>

#include "app/Harness.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "support/GameFixture.h"
#include "ui/ControlsHintS.h"
#include "ui/UIScript.h"

namespace {

using test::GameFixture;
using Languages = SettingsManager::Languages;

class ControlsHintTest : public ::testing::Test {
protected:
    bool Shown() {
        eng::Object* card = game.Find("PanelControlsHint");
        return card && card->ActiveInHierarchy();
    }
    std::string Body() {
        eng::Object* body = game.Find("TextControlsHint");
        return body ? body->Get<eng::Text>()->text : "";
    }
    int Stored() { return eng::PreferenceStore::Instance().GetInt(ControlsHintS::kDoneKey, 0); }
    void Verb(const std::string& line) { ASSERT_TRUE(game.RunVerb(line)) << line; }

    GameFixture game;
};

TEST_F(ControlsHintTest, ShowsOverTheFirstGameUntilTheShipIsSteeredThenNeverAgain) {
    game.Step(5);
    EXPECT_FALSE(Shown());  // the menu: no game yet

    game.StartGame(GameS::GameModes::Relax);
    game.Step();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(game.Find("TextControlsHintTitle")->Get<eng::Text>()->text, "Controls");

    // Not while the menu is up over the paused game.
    Verb("key p down");
    Verb("key p up");
    game.Step(2);
    EXPECT_FALSE(Shown());
    Verb("key p down");
    Verb("key p up");
    game.Step(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Stored(), 0);

    // The first steering dismisses it, for good.
    Verb("key right down");
    game.Step();
    Verb("key right up");
    game.Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Stored(), 1);

    game.Ui()->OnBtnMenuClick();
    game.Ui()->OnBtnNewGameClick();
    game.Ui()->OnButtonStartChallenge();
    game.Step(30);
    EXPECT_FALSE(Shown());
}

// A finger or the held mouse over the hint steers the ship: the card takes no presses.
TEST(ControlsHintSteeringTest, EveryWayOfSteeringDismissesIt) {
    using Kind = eng::PlatformEvent::Kind;
    struct Case {
        const char* name;
        eng::PlatformEvent down, up;
        std::string verbDown, verbUp;
    };
    const Case cases[] = {
        {"finger", eng::PlatformEvent::Touch(Kind::TouchDown, 3, 270, 400),
         eng::PlatformEvent::Touch(Kind::TouchUp, 3, 270, 400), "", ""},
        {"held mouse", eng::PlatformEvent::Pointer(Kind::PointerDown, 270, 400),
         eng::PlatformEvent::Pointer(Kind::PointerUp, 270, 400), "", ""},
        {"stick", {}, {}, "pad stick 0.8 0", "pad stick 0 0"},
        {"d-pad", {}, {}, "pad dpad-left down", "pad dpad-left up"},
    };
    for (const Case& c : cases) {
        GameFixture fresh;  // a new run from a fresh install
        fresh.StartGame(GameS::GameModes::Relax);
        fresh.Step();
        eng::Object* card = fresh.Find("PanelControlsHint");
        ASSERT_TRUE(card->ActiveInHierarchy()) << c.name;
        if (c.verbDown.empty()) {
            fresh.Harness().Deliver(c.down);
        } else {
            ASSERT_TRUE(fresh.RunVerb(c.verbDown));
        }
        fresh.Step(2);
        if (c.verbUp.empty())
            fresh.Harness().Deliver(c.up);
        else
            ASSERT_TRUE(fresh.RunVerb(c.verbUp));
        fresh.Step();
        EXPECT_FALSE(card->ActiveInHierarchy()) << c.name;
        EXPECT_EQ(eng::PreferenceStore::Instance().GetInt(ControlsHintS::kDoneKey, 0), 1) << c.name;
    }
}

TEST(ControlsHintStoredTest, ARunAfterTheHintWasDismissedNeverShowsIt) {
    GameFixture::Config config;
    config.startNow = false;
    GameFixture game(config);
    eng::PreferenceStore::Instance().SetInt(ControlsHintS::kDoneKey, 1);
    game.Step();
    game.StartGame(GameS::GameModes::Relax);
    game.Step(30);
    EXPECT_FALSE(game.Find("PanelControlsHint")->ActiveInHierarchy());
}

TEST_F(ControlsHintTest, HiddenWhileTheShipIsDeadAndBackAfterARestart) {
    game.Game()->TEST_SKIP_AD_VIDEO = true;
    game.StartGame(GameS::GameModes::Relax);
    game.Step();
    ASSERT_TRUE(Shown());
    game.Player()->Hit("WallTest");
    game.Step();
    EXPECT_FALSE(Shown());
    game.RunSeconds(2.5);
    game.Ui()->OnBtnLevelRestartClick();
    game.Step(2);
    EXPECT_TRUE(Shown());  // the restart put the ship back, but nobody steered it
    EXPECT_EQ(Stored(), 0);
}

// Each device present names itself, in a fixed order; a pad or a touch screen arriving
// while the hint shows adds its line at once.
TEST_F(ControlsHintTest, NamesOnlyTheDevicesThePlayerHas) {
    const std::string keys = "Arrows or WASD to fly, P or Space to pause";
    const std::string mouse = "Hold the mouse button: the ship follows it";
    const std::string touch = "Touch and drag: the ship follows your finger";
    const std::string pad = "Gamepad: stick or d-pad to fly, Start to pause";
    struct Case {
        eng::InputDevices devices;
        std::string body;
    };
    const Case cases[] = {
        {{true, true, false, 0}, keys + "\n" + mouse},  // a desktop
        {{false, false, true, 0}, touch},               // a phone
        {{true, true, false, 2}, keys + "\n" + mouse + "\n" + pad},
        {{false, false, true, 1}, touch + "\n" + pad},
        {{true, true, true, 1}, keys + "\n" + mouse + "\n" + touch + "\n" + pad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlsHintS::BodyText(Languages::English, c.devices), c.body);

    game.StartGame(GameS::GameModes::Relax);
    game.Step();
    EXPECT_EQ(Body(), keys + "\n" + mouse);
    Verb("pad connect");
    game.Step();
    EXPECT_EQ(Body(), keys + "\n" + mouse + "\n" + pad);
    Verb("pad disconnect");
    game.Step();
    EXPECT_EQ(Body(), keys + "\n" + mouse);
    EXPECT_TRUE(Shown());  // plugging a pad in and out steers nothing
}

TEST(ControlsHintTextTest, SpeaksTheInterfaceLanguage) {
    struct Case {
        Languages language;
        const char* title;
    };
    const Case cases[] = {
        {Languages::Russian, "Управление"}, {Languages::Chinese, "操作说明"},
        {Languages::Korean, "조작 방법"},   {Languages::German, "Steuerung"},
        {Languages::Hindi, "नियंत्रण"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlsHintS::TitleText(c.language), c.title);
        EXPECT_NE(ControlsHintS::BodyText(c.language, {}), "");
    }
    EXPECT_EQ(ControlsHintS::TitleText(Languages(0)), "Controls");
    EXPECT_EQ(ControlsHintS::TitleText(Languages(42)), "Controls");
}

}  // namespace
