// The interface's phone parts on the real game scene: a phone held sideways pauses the game
// behind a card that asks for it upright, and the vibrations on a death and on loot follow
// the vibration setting, which shows only where the device can vibrate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameS.h"
#include "game/Vibration.h"
#include "player/PlayerS.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"

namespace {

using test::GameFixture;

std::vector<int> g_vibrations;
void Record(int milliseconds) {
    g_vibrations.push_back(milliseconds);
}

class PhoneInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Device::Reset();
        g_vibrations.clear();
    }
    void TearDown() override { eng::Device::Reset(); }
    bool Shown(const char* name) {
        eng::Object* o = game.Find(name);
        return o && o->ActiveInHierarchy();
    }
    void Verb(const std::string& line) { ASSERT_TRUE(game.RunVerb(line)) << line; }

    GameFixture game;
};

TEST_F(PhoneInterfaceTest, APhoneHeldSidewaysPausesTheGameBehindTheTurnCard) {
    // At the menu: the card covers it, and goes when the phone is upright again.
    eng::Device::SetHeldSideways(true);
    game.Step();
    EXPECT_TRUE(Shown("PanelTurnPhone"));
    EXPECT_EQ(game.Find("TextTurnPhoneTitle")->Get<eng::Text>()->text, "Turn your phone");
    eng::Device::SetHeldSideways(false);
    game.Step();
    EXPECT_FALSE(Shown("PanelTurnPhone"));

    // In play: turned sideways, the game pauses behind the menu as its button pauses it.
    game.StartGame(GameS::GameModes::Relax);
    game.Step(10);
    ASSERT_FALSE(game.Game()->IsPaused);
    eng::Device::SetHeldSideways(true);
    game.Step();
    EXPECT_TRUE(game.Game()->IsPaused);
    EXPECT_TRUE(Shown("PanelTurnPhone"));
    EXPECT_TRUE(Shown("PanelMenu"));
    EXPECT_FALSE(Shown("ButtonMenu"));
    // Upright again: the card goes, the game waits for the player behind the menu.
    eng::Device::SetHeldSideways(false);
    game.Step(30);
    EXPECT_FALSE(Shown("PanelTurnPhone"));
    EXPECT_TRUE(game.Game()->IsPaused);
    EXPECT_TRUE(Shown("PanelMenu"));
    Verb("resume");
    game.Step();
    EXPECT_FALSE(game.Game()->IsPaused);
}

TEST_F(PhoneInterfaceTest, TheTurnCardFollowsTheLanguage) {
    eng::Device::SetHeldSideways(true);
    Verb("press btnSettings");
    Verb("press ButtonLang");
    Verb("toggle ChkGerman on");
    game.Step(2);
    EXPECT_EQ(game.Find("TextTurnPhoneTitle")->Get<eng::Text>()->text, "Dreh dein Handy");
    EXPECT_EQ(game.Find("TextChkVibration")->Get<eng::Text>()->text, "Vibration");
}

TEST(PhoneVibrationTest, ADeathAndLootVibrateWhileTheSettingAllows) {
    struct Case {
        const char* name;
        bool vibrator;
        bool settingOn;
        std::vector<int> expected;  // loot, then the death
    };
    const Case cases[] = {
        {"on", true, true, {Vibration::kLootMilliseconds, Vibration::kDeathMilliseconds}},
        {"switched off", true, false, {}},
        {"no vibrator", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture run;
        eng::Device::Reset();
        g_vibrations.clear();
        if (c.vibrator) eng::Device::SetVibrator(&Record);
        run.Step();
        // The setting's row shows only where the device can vibrate.
        ASSERT_TRUE(run.RunVerb("press btnSettings"));
        run.Step();
        eng::Object* row = run.Find("ChkVibration");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ActiveInHierarchy(), c.vibrator);
        if (c.vibrator) {
            EXPECT_TRUE(row->Get<eng::Toggle>()->IsOn()) << "on by default";
            if (!c.settingOn) {
                ASSERT_TRUE(run.RunVerb("toggle ChkVibration off"));
            }
        } else if (!c.settingOn) {
            Vibration::SetOn(false);
        }
        EXPECT_EQ(eng::PreferenceStore::Instance().GetInt(Vibration::kKey, 1), c.settingOn ? 1 : 0);
        ASSERT_TRUE(run.RunVerb("press ButtonCloseSettings"));
        run.StartGame(GameS::GameModes::Relax);
        run.Step();
        ASSERT_TRUE(run.RunVerb("loot WeaponDouble"));
        run.Step();
        ASSERT_TRUE(run.RunVerb("kill"));
        run.Step(2);
        EXPECT_EQ(g_vibrations, c.expected);
    }
    eng::Device::Reset();
}

}  // namespace
