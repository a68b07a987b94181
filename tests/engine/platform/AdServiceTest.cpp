// The advertising service's contract: callbacks arrive between frames at the receiver named
// at registration; the desktop stand-in loads, shows and rewards a video on its own clock;
// the no-fill service reports the button disabled.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiRect.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

constexpr float kDt = 0.02f;

// Appends each callback's name to a list owned by the fixture, so tests can compare both content
// and order. `calls` is used without a null check and must be set before the first callback, which
// SetUp does as it adds the component.
class RecordingReceiver : public AdReceiver {
public:
    std::vector<std::string>* calls = nullptr;
    bool Receive(const std::string& method) override {
        calls->push_back(method);
        return true;
    }
};

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960, 160);
        Object* receiver = scene.CreateObject("Receiver");
        receiver->AddComponent<RecordingReceiver>()->calls = &calls;
    }
    // The current service is static and outlives the fixture, so it is put back here. Otherwise
    // the next test would start with this one's service.
    void TearDown() override { AdService::ResetToDefault(); }

    // Installs a fresh service of type T as the current one, registered to "Receiver".
    template <class T>
    T& Install() {
        auto service = std::make_unique<T>();
        // Only the pointer moves into AdService, not the object, so this reference stays valid
        // after the move. It must not be used once another service has been made current.
        T& ref = *service;
        AdService::SetCurrent(std::move(service));
        ref.RegisterReceiver("Receiver");
        return ref;
    }

    // Runs whole frames only. Adding a half before the cast rounds to the nearest count, so 0.6
    // seconds gives 30 frames even if the division lands just short of 30.
    void StepSeconds(float seconds) {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) scene.Step(kDt);
    }

    // Declared before the scene, so the capture is in place before the scene is built and until
    // after it is destroyed.
    test::LogCapture log;
    Scene scene;
    std::vector<std::string> calls;
};

TEST_F(AdServiceTest, CallbacksArriveInTheNextFrameAtTheNamedReceiverOnly) {
    AdService::PostCallback("Receiver", "VideoAdsLoadSuccess");
    EXPECT_TRUE(calls.empty()) << "a callback never runs inside the request";
    scene.Step(kDt);
    EXPECT_EQ(calls, std::vector<std::string>{"VideoAdsLoadSuccess"});

    // Nothing to deliver to: a line in the log, and no crash.
    AdService::PostCallback("Nobody", "VideoAdsCallBack");
    // The second way to miss: the object exists but carries no AdReceiver, which gets a log line
    // different from the one for an unknown name.
    scene.CreateObject("Plain");
    AdService::PostCallback("Plain", "VideoAdsCallBack");
    scene.Step(kDt);
    // Still the one call from the first half, so neither stray callback was redirected to
    // "Receiver".
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(log.Contains("no object named Nobody for VideoAdsCallBack"));
    EXPECT_TRUE(log.Contains("Plain has no receiver for VideoAdsCallBack"));
}

TEST_F(AdServiceTest, ReportsBeforeRegistrationAreDroppedWithALogLine) {
    // Set directly and not through Install, which would register a receiver. Initialise then has a
    // DisableADButton to report and no name to send it to.
    AdService::SetCurrent(std::make_unique<NoFillAdService>());
    AdService::Current()->Initialise();
    scene.Step(kDt);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("no receiver registered; DisableADButton is dropped"));
}

TEST_F(AdServiceTest, StandInLoadsAVideoAMomentAfterInitialising) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    // Half the load time must not be enough. The full load time added below brings the total to
    // one and a half, well past the end.
    StepSeconds(DesktopAdService::kLoadSeconds * 0.5f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ads.IsVideoLoaded());
    StepSeconds(DesktopAdService::kLoadSeconds);
    EXPECT_TRUE(ads.IsVideoLoaded());
    EXPECT_EQ(calls, std::vector<std::string>{"VideoAdsLoadSuccess"});
}

TEST_F(AdServiceTest, StandInRewardsAVideoWatchedToTheEndAndThenLoadsTheNext) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    StepSeconds(DesktopAdService::kLoadSeconds + 0.1f);
    // Drops the load report, so the comparisons below see only what showing the video causes.
    calls.clear();

    ads.ShowRewardedVideo();
    EXPECT_TRUE(ads.IsVideoShown());
    StepSeconds(DesktopAdService::kVideoSeconds - 0.5f);
    EXPECT_TRUE(ads.IsVideoShown());
    EXPECT_GT(ads.VideoSecondsLeft(), 0.0f);
    EXPECT_TRUE(calls.empty()) << "no reward before the end";

    // Together with the wait above this ends 0.1 seconds past the video's length. That is enough
    // for the reward, and the list compared next must not yet hold the following load's report.
    StepSeconds(0.6f);
    EXPECT_FALSE(ads.IsVideoShown());
    EXPECT_EQ(calls, (std::vector<std::string>{"VideoAdsCallBack", "DisableADButton"}));

    StepSeconds(DesktopAdService::kLoadSeconds + 0.1f);
    EXPECT_EQ(calls.back(), "VideoAdsLoadSuccess");
}

// Closing takes the same path as the end of a video, with the button disabled and the next video
// loaded, but without VideoAdsCallBack.
TEST_F(AdServiceTest, ClosingTheVideoEarlyGivesNoReward) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    StepSeconds(DesktopAdService::kLoadSeconds + 0.1f);
    calls.clear();
    ads.ShowRewardedVideo();
    StepSeconds(1);

    // The player presses the stand-in's own close button.
    EXPECT_EQ(UiLookup::Press(scene, "AdVideoClose"), UiLookup::Outcome::Done);
    EXPECT_FALSE(ads.IsVideoShown());
    // Waiting a full video length after closing would bring out a reward that was merely delayed,
    // and it also gives the next load time to finish.
    StepSeconds(DesktopAdService::kVideoSeconds);
    EXPECT_EQ(calls, (std::vector<std::string>{"DisableADButton", "VideoAdsLoadSuccess"}));
    EXPECT_TRUE(log.Contains("video closed early; no reward"));
}

TEST_F(AdServiceTest, StandInShowsNoVideoBeforeOneHasLoaded) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    // No frame has run since Initialise, so the load clock has not moved. The request is refused
    // with a log line and is not kept for later.
    ads.ShowRewardedVideo();
    EXPECT_FALSE(ads.IsVideoShown());
    EXPECT_TRUE(log.Contains("no video is loaded yet"));
}

TEST_F(AdServiceTest, TheVideoStandsStillWhileTheApplicationIsInTheBackground) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    StepSeconds(DesktopAdService::kLoadSeconds + 0.1f);
    ads.ShowRewardedVideo();
    StepSeconds(1);
    float left = ads.VideoSecondsLeft();

    ads.OnPause();
    // Twice the video's length would end it for certain if its clock still ran while paused.
    StepSeconds(DesktopAdService::kVideoSeconds * 2);
    EXPECT_TRUE(ads.IsVideoShown());
    EXPECT_FLOAT_EQ(ads.VideoSecondsLeft(), left);

    ads.OnResume();
    // Only the time left before the pause is needed, plus 0.1 seconds of slack, so the background
    // time was not counted.
    StepSeconds(left + 0.1f);
    EXPECT_FALSE(ads.IsVideoShown());
    // The list was not cleared here: entry 0 is the load report and the reward follows it.
    EXPECT_EQ(calls[1], "VideoAdsCallBack");
}

// Neither the banner nor the page waits for a load: both count as shown straight after the call,
// with no frame in between.
TEST_F(AdServiceTest, StandInShowsItsBannerAndMoreGamesPage) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    EXPECT_FALSE(ads.IsBannerShown());
    ads.ShowBanner();
    EXPECT_TRUE(ads.IsBannerShown());

    ads.ShowMoreGames();
    EXPECT_TRUE(ads.IsMoreGamesShown());
    EXPECT_EQ(UiLookup::Press(scene, "AdMoreGamesClose"), UiLookup::Outcome::Done);
    EXPECT_FALSE(ads.IsMoreGamesShown());
}

// The painter draws text at whole-pixel sizes; a size cut in proportion can round back up.
// On every screen the banner's line must stay inside its rectangle.
TEST_F(AdServiceTest, BannerLineFitsItsBandOnEveryScreen) {
    // Like the painter: the size in pixels is rounded, each character half an em wide.
    Text::SetMeasurer([](const Text& t, float) {
        const Canvas* canvas = UiRect::CanvasOf(t.GetObject());
        float scale = canvas ? canvas->Scale() : 1.0f;
        float pixels = std::round(t.fontSize * scale);
        return Vec2{float(t.text.size()) * 0.5f * pixels / scale, pixels * 1.3f / scale};
    });
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    ads.ShowBanner();
    const int screens[][2] = {{540, 960}, {338, 600}, {1080, 1920}, {270, 480}, {720, 1280}};
    for (const auto& size : screens) {
        Screen::Set(size[0], size[1], 160);
        scene.Step(kDt);
        scene.Step(kDt);
        // Looked up again for each size, after two frames at that size, so no pointer is kept
        // across a screen change.
        Object* line = scene.Find("AdBannerText");
        ASSERT_NE(line, nullptr);
        const Text* text = line->Get<Text>();
        EXPECT_LE(text->PreferredSize(0).x, UiRect::ReferenceRectOf(*line).width)
            << size[0] << " x " << size[1] << " at size " << text->fontSize;
    }
    // The measurer and the screen size are static, so they would carry over into later tests if
    // left set.
    Text::SetMeasurer(nullptr);
    Screen::Set(540, 960, 160);
}

// A house banner of the game's own, not a test label; the screens take the texts the
// game hands in, also while they show.
TEST_F(AdServiceTest, TheScreensShowTheHouseBannerAndTheTextsHandedIn) {
    DesktopAdService& ads = Install<DesktopAdService>();
    ads.Initialise();
    ads.ShowBanner();
    scene.Step(kDt);
    // A missing object or Text yields a marker with the name in it, so the comparison fails
    // readably and no null pointer is followed.
    auto textOf = [this](const char* name) {
        Object* o = scene.Find(name);
        const Text* t = o ? o->Get<Text>() : nullptr;
        return t ? t->text : std::string("<missing ") + name + ">";
    };
    EXPECT_EQ(textOf("AdBannerTitle"), AdServiceTexts{}.bannerTitle);  // the game hands in its own
    EXPECT_EQ(textOf("AdBannerText"), AdServiceTexts{}.bannerLine);
    for (const auto& o : scene.Objects()) {
        const Text* t = o->Get<Text>();
        if (!t) continue;
        EXPECT_EQ(t->text.find("stand-in"), std::string::npos) << o->Name() << ": " << t->text;
    }

    AdServiceTexts german;
    german.bannerLine = "Hardcore: ein Schiff, ein Leben.";
    german.videoTitle = "Video mit Belohnung";
    german.close = "Schließen";
    german.moreGamesTitle = "Mehr Spiele";
    german.moreGamesBody = "Weitere Spiele";
    // Banner and page are already showing when the texts change, so this checks that visible
    // screens are updated. The video screen is opened only afterwards and covers the other order.
    ads.ShowMoreGames();
    ads.SetTexts(german);
    struct Case {
        const char* object;
        std::string text;
    };
    const Case cases[] = {
        {"AdBannerText", german.bannerLine},
        {"AdMoreGamesTitle", german.moreGamesTitle},
        {"AdMoreGamesText", german.moreGamesBody},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(c.object), c.text) << c.object;
    // The video screen, shown after the texts came, has them too.
    StepSeconds(DesktopAdService::kLoadSeconds + 0.1f);
    ads.ShowRewardedVideo();
    EXPECT_EQ(textOf("AdVideoTitle"), german.videoTitle);
    Object* close = scene.Find("AdVideoClose");
    ASSERT_NE(close, nullptr);
    // The button's label is a Text on its first child, not on the button itself.
    EXPECT_EQ(close->Children().at(0)->Get<Text>()->text, german.close);
}

TEST_F(AdServiceTest, NoFillReportsTheButtonDisabledAndShowsNothing) {
    NoFillAdService& ads = Install<NoFillAdService>();
    ads.Initialise();
    ads.ShowBanner();
    ads.ShowRewardedVideo();
    scene.Step(kDt);
    // Initialise accounts for one report, as the unregistered case above shows. The other comes
    // from the show requests, so asking for a video without fill still gets an answer.
    EXPECT_EQ(calls, (std::vector<std::string>{"DisableADButton", "DisableADButton"}));
    EXPECT_FALSE(ads.IsBannerShown());
    EXPECT_EQ(scene.Find("AdServiceStandIn"), nullptr);
}

// The height is converted to density units as pixels * 160 / dpi, which picks a band of 32, 50 or
// 90 units, and that is scaled back to pixels. 1280 pixels at 320 dpi are 640 units, giving 50
// units or 100 pixels. The limits 400 and 720 belong to the smaller band, so 720 gives 50 and 721
// gives 90.
TEST(AdServiceBannerTest, BannerBandFollowsTheScreenHeightInDensityUnits) {
    struct Case {
        int height;
        float dpi;
        float pixels;
    };
    const Case cases[] = {
        {800, 160, 90}, {1280, 320, 100}, {720, 160, 50},   {721, 160, 90},
        {400, 160, 32}, {401, 160, 50},   {1920, 480, 150},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DesktopAdService::BannerHeightPixels(c.height, c.dpi), c.pixels)
            << c.height << " px at " << c.dpi << " dpi";
}

TEST(AdServiceCurrentTest, TheStandInIsTheDefaultAndNoneCanBeChosen) {
    AdService::ResetToDefault();
    ASSERT_NE(AdService::Current(), nullptr);
    EXPECT_NE(dynamic_cast<DesktopAdService*>(AdService::Current()), nullptr);
    // Null is a valid choice meaning no service at all, so code that uses Current() has to check
    // it. ResetToDefault then brings the desktop service back for later tests.
    AdService::SetCurrent(nullptr);
    EXPECT_EQ(AdService::Current(), nullptr);
    AdService::ResetToDefault();
}

}  // namespace
}  // namespace eng
