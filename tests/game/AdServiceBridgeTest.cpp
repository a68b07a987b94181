// The advertising bridge: one receiver object per scene, the game's requests forwarded to
// the service, and the three callbacks with their log lines and actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/AdServiceBridge.h"
#include "game/GameS.h"
#include "support/LogCapture.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Names = std::vector<std::string>;

class AdServiceBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { test::UiScene::FreshInstall(); }
    test::LogCapture log;
};

TEST_F(AdServiceBridgeTest, TheGameControllerRegistersInitialisesAndAsksForTheBanner) {
    test::UiScene s;
    EXPECT_EQ(s.Ads()->ReceiverName(), AdServiceBridge::kReceiverName);
    EXPECT_EQ(s.Ads()->requests, (Names{"Initialise", "ShowBanner"}));
    // One receiver object, found by its name.
    EXPECT_EQ(&AdServiceBridge::Get(s.scene), &AdServiceBridge::Get(s.scene));
    EXPECT_NE(s.scene.Find(AdServiceBridge::kReceiverName), nullptr);
}

TEST_F(AdServiceBridgeTest, EachCallbackLogsItsNameTwiceAndActs) {
    test::UiScene s;
    auto* button = s.Find("btnLevelContinue")->Get<eng::Button>();

    s.Ads()->Send("DisableADButton");
    s.Step();
    EXPECT_FALSE(button->interactable);
    // Its own name as a line of its own, then the product-prefixed line.
    const std::vector<std::string>& lines = log.Lines();
    auto own = std::find(lines.begin(), lines.end(), "DisableADButton");
    ASSERT_NE(own, lines.end());
    ASSERT_NE(own + 1, lines.end());
    EXPECT_EQ((own + 1)->rfind("VELKARO: ", 0), 0u);
    EXPECT_TRUE((own + 1)->ends_with(": DisableADButton"));

    s.Ads()->Send("VideoAdsLoadSuccess");
    s.Step();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(log.Count("VideoAdsLoadSuccess"), 2);
}

TEST_F(AdServiceBridgeTest, ARewardWithNoShipIsIgnored) {
    test::UiScene s;
    s.Ui().ShowLevelContinue();
    s.Ads()->Send("VideoAdsCallBack");
    s.Step();
    EXPECT_EQ(log.Count("VideoAdsCallBack"), 3);
    EXPECT_TRUE(log.Contains("VideoAdsCallBack: no player ship; the reward is ignored"));
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelOnDead"}));
}

TEST_F(AdServiceBridgeTest, AnUnknownCallbackIsRefused) {
    test::UiScene s;
    EXPECT_FALSE(AdServiceBridge::Get(s.scene).Receive("VideoAdsFailed"));
    EXPECT_TRUE(log.Contains("AdServiceBridge: unknown callback VideoAdsFailed"));
}

TEST_F(AdServiceBridgeTest, WithoutAServiceRequestsAreLoggedAndDropped) {
    test::UiScene s(nullptr, false);
    eng::AdService::SetCurrent(nullptr);
    s.Step();
    EXPECT_TRUE(log.Contains("no advertising service; Initialise is dropped"));
    // No video will ever load: the button shows disabled, as with a service that never fills.
    s.Step();
    auto* button = s.Find("btnLevelContinue")->Get<eng::Button>();
    EXPECT_FALSE(button->interactable);
    s.Ui().ShowLevelContinue();
    EXPECT_EQ(s.Press("btnLevelContinue"), eng::UiLookup::Outcome::NotInteractable);

    // Pressed anyway (enabled by hand), the request is dropped and the button disabled again.
    button->interactable = true;
    EXPECT_EQ(s.Press("btnLevelContinue"), eng::UiLookup::Outcome::Done);
    EXPECT_TRUE(log.Contains("no advertising service; ShowRewardedVideo is dropped"));
    s.StepSeconds(10);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelOnDead"})) << "no reward ever comes";
}

TEST_F(AdServiceBridgeTest, TheBridgePassesTheApplicationPauseOn) {
    test::UiScene s;
    s.Step();  // the bridge made during the controller's start-up has started too
    s.Ads()->requests.clear();
    s.scene.SendApplicationPause(true);
    s.scene.SendApplicationPause(false);
    EXPECT_EQ(s.Ads()->requests, (Names{"OnPause", "OnResume"}));
}

// With the desktop stand-in's banner along the top, the score sits just below the band.
TEST_F(AdServiceBridgeTest, TheStandInBannerMovesTheScoreBelowIt) {
    test::UiScene s(nullptr, false);
    eng::AdService::SetCurrent(std::make_unique<eng::DesktopAdService>());
    s.Step(3);
    ASSERT_TRUE(AdServiceBridge::IsBannerShown());
    s.Ui().OnBtnNewGameClick();
    s.Press("ButtonStartRelax");
    s.Step();
    auto* score = s.Find("TextScore")->Get<eng::UiRect>();
    eng::UiBox rect = score->ScreenRect();
    float banner = s.Game().BannerHeightPixels();
    EXPECT_FLOAT_EQ(banner, 90.0f);  // 960 pixels at 160 dpi
    EXPECT_NEAR(rect.Top(), 960.0f - banner, 0.5f);
}

}  // namespace
