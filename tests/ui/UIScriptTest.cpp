// The interface as the player meets it: which panels show after each press, what the
// settings and language panels do, the video button, the keyboard's back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MusicS.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/WindowMode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/AdServiceBridge.h"
#include "game/GameS.h"
#include "game/SettingsManager.h"
#include "support/LogCapture.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Outcome = eng::UiLookup::Outcome;
using Names = std::vector<std::string>;

class UIScriptTest : public ::testing::Test {
protected:
    void SetUp() override { test::UiScene::FreshInstall(); }
    test::LogCapture log;
};

TEST_F(UIScriptTest, AFreshInstallShowsOnlyTheMainMenuInChinese) {
    test::UiScene s;
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
    EXPECT_EQ(s.Language(), "Chinese");
    EXPECT_EQ(s.Label("TextbtnNewGame"), "新游戏");
    EXPECT_EQ(s.Label("TextbtnGameContinue"), "继续");
    // Every control of the controls table is in the hierarchy.
    EXPECT_FALSE(log.Contains("FindCanvasItems"));
}

// The state table, walked the way a player goes through it (no ship template: a game
// "runs" without one, which is all the menus care about).
TEST_F(UIScriptTest, MenusFollowTheStateTable) {
    SettingsManager::SetLanguage(SettingsManager::Languages::English);
    test::UiScene s;
    GameS& game = s.Game();

    // Main menu -> mode selection -> cancel: back to the main menu.
    EXPECT_EQ(s.Press("btnNewGame"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSelectGameMode"}));
    EXPECT_EQ(s.Press("ButtonCancelNewGame"), Outcome::Done);
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});

    // A mode: playing.
    s.Press("btnNewGame");
    EXPECT_EQ(s.Press("ButtonStartRelax"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_TRUE(game.IsInGame);
    EXPECT_FALSE(game.IsPaused);
    EXPECT_EQ(game.GameMode(), GameS::GameModes::Relax);

    // The in-game menu button: the paused menu.
    EXPECT_EQ(s.Press("ButtonMenu"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "TextScore"}));
    EXPECT_TRUE(game.IsPaused);

    // New Game from the paused menu and cancel: the paused menu, still paused.
    s.Press("btnNewGame");
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSelectGameMode", "TextScore"}));
    s.Press("ButtonCancelNewGame");
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "TextScore"}));
    EXPECT_TRUE(game.IsPaused);

    // Continue while paused: playing again.
    EXPECT_EQ(s.Press("btnGameContinue"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_FALSE(game.IsPaused);

    // Paused again, then a new game in another mode replaces the paused one.
    s.Press("ButtonMenu");
    s.Press("btnNewGame");
    EXPECT_EQ(s.Press("ButtonStartHardcore"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_EQ(game.GameMode(), GameS::GameModes::Hardore);
    EXPECT_FALSE(game.IsPaused);
}

TEST_F(UIScriptTest, ContinueWithNoSavedGameChangesNothing) {
    test::UiScene s;
    EXPECT_EQ(s.Press("btnGameContinue"), Outcome::Done);
    s.Step();
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
    EXPECT_FALSE(s.Game().IsInGame);
    EXPECT_TRUE(log.Contains("ContinueSavedGame: GameMode=Unknown"));
}

TEST_F(UIScriptTest, SwitchMenuTwiceLeavesTheMenuAsItWas) {
    test::UiScene s;
    s.Ui().SwitchMenu();
    s.Ui().SwitchMenu();
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
}

TEST_F(UIScriptTest, OpeningTheSettingsShowsTheVolumesAndKeepsTheLanguage) {
    SettingsManager::SetLanguage(SettingsManager::Languages::German);
    test::UiScene s;
    s.Music().SetVolume(0.25f);
    s.Game().SetSoundVolume(0.6f);
    std::string continueText = s.Label("TextbtnGameContinue");

    EXPECT_EQ(s.Press("btnSettings"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSettings"}));
    EXPECT_FLOAT_EQ(eng::UiLookup::FindSlider(s.scene, "SliderMusic")->Value(), 0.25f);
    EXPECT_FLOAT_EQ(eng::UiLookup::FindSlider(s.scene, "SliderSound")->Value(), 0.6f);
    // The slider handlers wrote the same values back.
    EXPECT_FLOAT_EQ(s.Music().Volume(), 0.25f);
    EXPECT_FLOAT_EQ(s.Game().SoundVolume(), 0.6f);

    // The toggles now show German, and setting them applied nothing.
    EXPECT_EQ(s.Language(), "German");
    EXPECT_EQ(s.Label("TextbtnGameContinue"), continueText);
    for (const char* name : {"ChkRussian", "ChkEnglish", "ChkChina", "ChkKorean", "ChkSpanish",
                             "ChkHindi", "ChkPortuguese"})
        EXPECT_FALSE(eng::UiLookup::FindToggle(s.scene, name)->IsOn()) << name;
    EXPECT_TRUE(eng::UiLookup::FindToggle(s.scene, "ChkGerman")->IsOn());

    // The sliders set the volumes; nothing is stored until the background.
    eng::UiLookup::SetSlider(s.scene, "SliderMusic", 0.8f);
    eng::UiLookup::SetSlider(s.scene, "SliderSound", 0.1f);
    EXPECT_FLOAT_EQ(s.Music().Volume(), 0.8f);
    EXPECT_FLOAT_EQ(s.Game().SoundVolume(), 0.1f);

    EXPECT_EQ(s.Press("ButtonCloseSettings"), Outcome::Done);
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
}

TEST_F(UIScriptTest, PickingALanguageReappliesTheFormerOneThenTheNewOne) {
    test::UiScene s;  // Chinese
    s.Press("btnSettings");
    EXPECT_EQ(s.Press("ButtonLang"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSettings", "PanelLanguage"}));

    // Wrap every toggle's handler to see which language each report leaves showing.
    std::vector<std::string> reports;
    UIScript& ui = s.Ui();
    for (const char* name : {"ChkRussian", "ChkEnglish", "ChkChina", "ChkKorean", "ChkSpanish",
                             "ChkGerman", "ChkHindi", "ChkPortuguese"}) {
        eng::Toggle* toggle = eng::UiLookup::FindToggle(s.scene, name);
        auto bound = toggle->onValueChanged;
        std::string n = name;
        toggle->onValueChanged = [&reports, &ui, bound, n](bool on) {
            bound(on);
            reports.push_back(n + (on ? " on: " : " off: ") +
                              SettingsManager::LanguageName(ui.Language()));
        };
    }

    EXPECT_EQ(s.Tap("ChkEnglish", true), Outcome::Done);
    EXPECT_EQ(reports, (Names{"ChkChina off: Chinese", "ChkEnglish on: English"}));
    EXPECT_EQ(s.Language(), "English");
    EXPECT_EQ(s.Label("TextSettingsButtonLang"), "English");

    // The one that is on cannot be tapped off...
    reports.clear();
    EXPECT_EQ(s.Tap("ChkEnglish", false), Outcome::Refused);
    EXPECT_TRUE(reports.empty());
    // ...but a toggle that reports a change to off by itself applies its own language.
    eng::UiLookup::FindToggle(s.scene, "ChkEnglish")->SetIsOn(false);
    EXPECT_EQ(reports, Names{"ChkEnglish off: English"});
    s.Tap("ChkHindi", true);
    EXPECT_EQ(s.Language(), "Hindi");

    EXPECT_EQ(s.Press("ButtonLanguageClose"), Outcome::Done);
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSettings"}));
}

TEST_F(UIScriptTest, TheAuthorsPanelOpensAtTheStartOfTheText) {
    test::UiScene s;
    s.Press("btnAuthors");
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelAuthors"}));
    auto* bar = s.Find("ScrollbarPanelAuthors")->Get<eng::Scrollbar>();
    bar->SetValue(0.2f);
    s.Press("ButtonCloseAuthors");
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
    s.Press("btnAuthors");
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

TEST_F(UIScriptTest, ADisabledVideoButtonIgnoresPressesUntilLoadSuccess) {
    test::UiScene s;
    s.Ui().ShowLevelContinue();
    test::RecordingAdService& ads = *s.Ads();

    ads.Send("DisableADButton");
    s.Step();
    EXPECT_TRUE(log.Contains("DisableADButton"));
    ads.requests.clear();
    EXPECT_EQ(s.Press("btnLevelContinue"), Outcome::NotInteractable);
    EXPECT_TRUE(s.Find("btnLevelContinue")->ActiveInHierarchy()) << "it stays visible";
    EXPECT_TRUE(ads.requests.empty());

    ads.Send("VideoAdsLoadSuccess");
    s.Step();
    EXPECT_EQ(s.Press("btnLevelContinue"), Outcome::Done);
    EXPECT_EQ(ads.requests, Names{"ShowRewardedVideo"});
    // No reward yet: the panel stays.
    s.Step();
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelOnDead"}));
}

TEST_F(UIScriptTest, MoreGamesAndTheLinksGoToTheirServices) {
    test::UiScene s;
    test::RecordingAdService& ads = *s.Ads();
    ads.requests.clear();
    s.Press("btnMoreGames");
    EXPECT_EQ(ads.requests, Names{"ShowMoreGames"});

    UIScript& ui = s.Ui();
    struct Case {
        const char* button;
        const std::string& url;
    };
    const Case cases[] = {{"ButtonFeedback", ui.FeedbackUrl},
                          {"ButtonTwitter", ui.TwitterUrl},
                          {"ButtonFacebook", ui.FacebookUrl}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.Press(c.button), Outcome::Done);
        EXPECT_EQ(eng::LinkOpener::LastOpened(), c.url) << c.button;
        EXPECT_EQ(c.url.rfind("https://", 0), 0u) << c.button;
    }
    // The desktop has no phone store: its feedback page is not the store's.
    EXPECT_NE(ui.FeedbackUrl, ui.StoreUrl);
    // A setting that is not a web address is never handed on.
    ui.FeedbackUrl = "file:///etc/passwd";
    s.Press("ButtonFeedback");
    EXPECT_EQ(eng::LinkOpener::LastOpened(), ui.FacebookUrl);
    EXPECT_TRUE(log.Contains("not an http or https address"));
}

TEST_F(UIScriptTest, TheBackKeyPausesAPlayingGameAndOtherwiseClosesTheTopmostPanel) {
    SettingsManager::SetLanguage(SettingsManager::Languages::English);
    test::UiScene s;
    UIScript& ui = s.Ui();

    // Over the main menu: settings, then the language panel on top of it.
    s.Press("btnSettings");
    s.Press("ButtonLang");
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSettings"}));
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});
    // The main menu over no game: a desktop asks whether to quit, and the back key again
    // answers no; a phone's stays as it is.
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(),
              eng::kDesktopBuild ? (Names{"PanelMenu", "PanelQuit"}) : Names{"PanelMenu"});
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});

    s.Press("btnNewGame");
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(), Names{"PanelMenu"});

    // Playing: the menu button's work. Paused menu: the continue button's.
    s.Press("btnNewGame");
    s.Press("ButtonStartChallenge");
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "TextScore"}));
    EXPECT_TRUE(s.Game().IsPaused);
    ui.OnBackKey();
    EXPECT_EQ(s.Visible(), (Names{"ButtonMenu", "TextScore"}));
    EXPECT_FALSE(s.Game().IsPaused);
}

TEST_F(UIScriptTest, TheStateDumpShowsLanguageVisibilityAndLabels) {
    SettingsManager::SetLanguage(SettingsManager::Languages::Russian);
    test::UiScene s;
    s.Press("btnSettings");
    EXPECT_EQ(s.Visible(), (Names{"PanelMenu", "PanelSettings"}));
    EXPECT_EQ(s.Language(), "Russian");
    EXPECT_EQ(s.Label("TxtMusic"), "Музыка:");
}

// A control missing from the hierarchy is skipped, with a line naming it, in every use.
TEST_F(UIScriptTest, AnInterfaceWithoutControlsRunsEveryHandlerWithoutHarm) {
    eng::Scene scene;
    UIScript* ui = scene.CreateObject("BareInterface")->AddComponent<UIScript>();
    scene.Step(0.02f);
    EXPECT_TRUE(log.Contains("FindCanvasItems: no control named TxtMusic"));
    EXPECT_TRUE(log.Contains("FindCanvasItems: no control named TextbtnMoreGames"));
    EXPECT_EQ(log.Count("FindCanvasItems: no control named"), 37);

    void (UIScript::*handlers[])() = {
        &UIScript::OnBtnNewGameClick,
        &UIScript::OnButtonStartRelax,
        &UIScript::OnButtonCancelNewGame,
        &UIScript::OnBtnGameContinueClick,
        &UIScript::OnBtnMenuClick,
        &UIScript::OnButtonSettingsOpen,
        &UIScript::OnButtonSettingsClose,
        &UIScript::OnButtonAuthorsOpen,
        &UIScript::OnButtonAuthorsClose,
        &UIScript::OnButtonLang,
        &UIScript::OnButtonLanguageClose,
        &UIScript::OnChkRussianValueChanged,
        &UIScript::OnSliderMusicValueChanged,
        &UIScript::OnSliderSoundValueChanged,
        &UIScript::OnBtnLevelContinueClick,
        &UIScript::OnBtnLevelRestartClick,
        &UIScript::SwitchMenu,
        &UIScript::HidePanelOnDead,
        &UIScript::ShowLevelContinue,
        &UIScript::EnableAdButton,
        &UIScript::DisableAdButton,
        &UIScript::AlignItems,
        &UIScript::OnBackKey,
    };
    for (auto handler : handlers) (ui->*handler)();
    scene.Step(0.02f);
    EXPECT_EQ(ui->Language(), SettingsManager::Languages::Russian);  // its toggle handler ran
}

}  // namespace
