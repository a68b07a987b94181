// The interface with keys and a gamepad, on the real game scene through the harness's
// `key` and `pad` verbs: the focus walks every panel's controls in reading order, Enter,
// Space and the pad's A do what a tap does, Left/Right move a slider, the wheel scrolls
// the authors text, the focus shows only for keys, and P, Space and Start pause and resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Harness.h"
#include "audio/MusicS.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/WindowMode.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiRect.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"

namespace {

using test::GameFixture;

class KeyNavigationTest : public ::testing::Test {
protected:
    // A key (or "pad <button>") pressed and released, then a frame.
    void Tap(const std::string& what) {
        std::string verb = what.rfind("pad ", 0) == 0 ? what : "key " + what;
        ASSERT_TRUE(game.RunVerb(verb + " down")) << what;
        ASSERT_TRUE(game.RunVerb(verb + " up")) << what;
        game.Step();
    }
    void ShiftTab() {
        ASSERT_TRUE(game.RunVerb("key shift down"));
        Tap("tab");
        ASSERT_TRUE(game.RunVerb("key shift up"));
    }
    eng::FocusNavigator& Focus() { return eng::EventSystem::Current()->Focus(); }
    std::string Focused() {
        eng::Selectable* s = Focus().Focused();
        return s ? s->GetObject().Name() : "";
    }
    // The names the focus visits from the first control, pressing `key` until it is back.
    std::vector<std::string> Walk(const std::string& key) {
        std::vector<std::string> names;
        if (Focused().empty()) Tap(key);  // the first key only shows the focus
        std::string first = Focused();
        for (int i = 0; i < 40; ++i) {
            names.push_back(Focused());
            Tap(key);
            if (Focused() == first) break;
        }
        return names;
    }
    bool Visible(const char* name) {
        eng::Object* o = game.Find(name);
        return o && o->ActiveInHierarchy();
    }
    void Click(float x, float y) {
        using Kind = eng::PlatformEvent::Kind;
        game.Harness().Deliver(eng::PlatformEvent::Pointer(Kind::PointerDown, x, y));
        game.Harness().Deliver(eng::PlatformEvent::Pointer(Kind::PointerUp, x, y));
        game.Step();
    }

    GameFixture game;
};

TEST_F(KeyNavigationTest, TabWalksEveryPanelInReadingOrder) {
    struct Case {
        const char* panel;
        void (UIScript::*open)();
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"main menu",
         nullptr,
         {"btnGameContinue", "btnNewGame", "btnSettings", "btnAuthors", "btnMoreGames",
          "ButtonFeedback", "ButtonDaily", "ButtonTwitter", "ButtonFacebook"}},
        {"mode selection",
         &UIScript::OnBtnNewGameClick,
         {"ButtonStartRelax", "ButtonStartChallenge", "ButtonStartHardcore",
          "ButtonCancelNewGame"}},
        {"settings", &UIScript::OnButtonSettingsOpen,
         eng::kDesktopBuild ? std::vector<std::string>{"SliderMusic", "SliderSound", "ButtonLang",
                                                       "ToggleFullscreen", "ButtonControls",
                                                       "ButtonOnline", "ButtonCloseSettings"}
                            : std::vector<std::string>{"SliderMusic", "SliderSound", "ButtonLang",
                                                       "ButtonOnline", "ButtonCloseSettings"}},
        // From the language in use (English here) on.
        {"language",
         &UIScript::OnButtonLang,
         {"ChkEnglish", "ChkChina", "ChkKorean", "ChkSpanish", "ChkGerman", "ChkHindi",
          "ChkPortuguese", "ButtonLanguageClose", "ChkRussian"}},
        {"authors",
         &UIScript::OnButtonAuthorsOpen,
         {"ScrollbarPanelAuthors", "ButtonCloseAuthors"}},
    };
    for (const Case& c : cases) {
        if (c.open) (game.Ui()->*c.open)();
        game.Step();
        EXPECT_EQ(Walk("tab"), c.order) << c.panel;
        // Shift+Tab goes back the same way.
        ShiftTab();
        EXPECT_EQ(Focused(), c.order.back()) << c.panel;
        if (c.open == &UIScript::OnBtnNewGameClick) game.Ui()->OnButtonCancelNewGame();
    }
}

// After a death: the panel's two buttons, video first; its Restart by the pad's A.
TEST_F(KeyNavigationTest, TheDeathPanelIsWalkedAndPressedLikeAnyOther) {
    game.StartGame(GameS::GameModes::Relax);
    game.RunSeconds(1);  // the stand-in has a video ready by now
    game.Player()->Hit("WallTest");
    game.RunSeconds(2.5);
    ASSERT_TRUE(Visible("PanelOnDead"));
    EXPECT_EQ(Walk("pad dpad-down"),
              (std::vector<std::string>{"btnLevelContinue", "btnLevelRestart"}));
    Tap("pad dpad-down");
    ASSERT_EQ(Focused(), "btnLevelRestart");
    Tap("pad a");
    EXPECT_FALSE(Visible("PanelOnDead"));
    EXPECT_FALSE(game.Player()->IsDead());
    EXPECT_FALSE(game.Game()->IsPaused);
    EXPECT_EQ(Focused(), "");  // flying again: no focus
}

TEST_F(KeyNavigationTest, ArrowsAndTheDpadWalkTheSameWay) {
    Tap("down");
    EXPECT_EQ(Focused(), "btnGameContinue");
    Tap("down");
    Tap("right");
    EXPECT_EQ(Focused(), "btnSettings");
    Tap("up");
    EXPECT_EQ(Focused(), "btnNewGame");
    Tap("pad dpad-down");
    Tap("pad dpad-down");
    EXPECT_EQ(Focused(), "btnAuthors");
    Tap("pad dpad-left");
    EXPECT_EQ(Focused(), "btnSettings");
    Tap("up");
    Tap("up");
    Tap("up");  // before the first: the last
    EXPECT_EQ(Focused(), "ButtonFacebook");
}

// The left stick pushed out is one step of the d-pad; held out it steps no further, and a
// slow push counts as well as a flick.
TEST_F(KeyNavigationTest, TheLeftStickStepsLikeTheDpad) {
    auto stick = [this](const char* xy) {
        ASSERT_TRUE(game.RunVerb(std::string("pad stick ") + xy));
        game.Step();
    };
    stick("0 -1");  // the first push only shows the focus
    EXPECT_EQ(Focused(), "btnGameContinue");
    stick("0 0");
    stick("0 -1");
    EXPECT_EQ(Focused(), "btnNewGame");
    stick("0 -0.9");  // still out: no second step
    stick("0.1 -1");
    EXPECT_EQ(Focused(), "btnNewGame");
    stick("0 -0.3");  // back near the middle, then out again slowly
    stick("0 -0.5");
    stick("0 -0.7");
    EXPECT_EQ(Focused(), "btnSettings");
    stick("0 0");
    stick("0 0.8");
    EXPECT_EQ(Focused(), "btnNewGame");
}

TEST_F(KeyNavigationTest, EnterSpaceAndPadAActivateWhatHasTheFocus) {
    for (const char* key : {"enter", "space", "pad a"}) {
        Tap("tab");
        Tap("tab");
        Tap("tab");
        ASSERT_EQ(Focused(), "btnSettings") << key;
        Tap(key);
        EXPECT_TRUE(Visible("PanelSettings")) << key;
        // The focus moves into the panel that opened.
        EXPECT_EQ(Focused(), "SliderMusic") << key;
        game.Ui()->OnButtonSettingsClose();
        Click(10, 10);  // a pointer press: the focus hides again
        EXPECT_EQ(Focused(), "") << key;
    }
    // A toggle: Enter on a language picks it.
    game.Ui()->OnButtonSettingsOpen();
    game.Ui()->OnButtonLang();
    game.Step();
    Tap("tab");
    Tap("tab");
    Tap("tab");  // English (the language in use), Chinese, Korean
    ASSERT_EQ(Focused(), "ChkKorean");
    Tap("enter");
    EXPECT_EQ(game.Ui()->Language(), SettingsManager::Languages::Korean);
}

// Closing a panel, by its button or the back key, gives the focus back to the control
// that opened it, through two panels deep.
TEST_F(KeyNavigationTest, ClosingAPanelReturnsTheFocusToWhatOpenedIt) {
    Tap("tab");
    Tap("tab");
    Tap("tab");
    ASSERT_EQ(Focused(), "btnSettings");
    Tap("enter");
    ASSERT_EQ(Focused(), "SliderMusic");
    Tap("tab");
    Tap("tab");
    ASSERT_EQ(Focused(), "ButtonLang");
    Tap("enter");
    ASSERT_TRUE(Visible("PanelLanguage"));
    Tap("escape");  // the back key closes the language panel
    game.Step();
    EXPECT_FALSE(Visible("PanelLanguage"));
    EXPECT_EQ(Focused(), "ButtonLang");
    // Past the desktop's fullscreen switch and Controls button, where there are any, and
    // the online-scores button.
    for (int i = 0; i < 4 && Focused() != "ButtonCloseSettings"; ++i) Tap("tab");
    ASSERT_EQ(Focused(), "ButtonCloseSettings");
    Tap("enter");
    EXPECT_FALSE(Visible("PanelSettings"));
    EXPECT_EQ(Focused(), "btnSettings");
}

TEST_F(KeyNavigationTest, TheFocusShowsOnlyAfterAKeyAndTheFirstKeyOnlyShowsIt) {
    game.Step(5);
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(Focus().IsShown());
    // Enter with nothing shown shows the focus on the first control and presses nothing.
    Tap("enter");
    EXPECT_EQ(Focused(), "btnGameContinue");
    EXPECT_FALSE(game.Game()->IsInGame);
    // A tap anywhere hides it; the mouse hovering does not bring it back.
    Click(270, 50);
    EXPECT_EQ(Focused(), "");
    game.Harness().Deliver(
        eng::PlatformEvent::Pointer(eng::PlatformEvent::Kind::PointerMove, 270, 500));
    game.Step(3);
    EXPECT_EQ(Focused(), "");
}

TEST_F(KeyNavigationTest, LeftAndRightMoveAFocusedSliderInSteps) {
    game.Ui()->OnButtonSettingsOpen();
    game.Step();
    auto* music = eng::UiLookup::FindSlider(game.Scene(), "SliderMusic");
    ASSERT_NE(music, nullptr);
    music->SetValue(0.5f);
    Tap("tab");
    ASSERT_EQ(Focused(), "SliderMusic");
    Tap("right");
    EXPECT_NEAR(music->Value(), 0.6f, 1e-5f);
    Tap("left");
    Tap("left");
    EXPECT_NEAR(music->Value(), 0.4f, 1e-5f);
    for (int i = 0; i < 8; ++i) Tap("pad dpad-right");
    EXPECT_EQ(music->Value(), 1.0f);  // clamped
    EXPECT_EQ(Focused(), "SliderMusic");
    // The slider's handler ran: the music follows.
    EXPECT_EQ(game.Game()->Music->Get<MusicS>()->Volume(), 1.0f);
    Tap("down");
    EXPECT_EQ(Focused(), "SliderSound");
}

TEST_F(KeyNavigationTest, TheWheelAndTheArrowsScrollTheAuthorsText) {
    game.Ui()->OnButtonAuthorsOpen();
    game.Step();
    eng::Object* viewport = game.Find("ViewportPanelAuthors");
    ASSERT_NE(viewport, nullptr);
    auto* view = viewport->Get<eng::ScrollView>();
    ASSERT_GT(view->ScrollableHeight(), 240);
    EXPECT_EQ(view->Value(), 1);

    // The mouse over the text, the wheel two notches down: 240 units further down.
    eng::Vec2 centre = eng::UiRect::ScreenRectOf(*viewport).Center();
    using Kind = eng::PlatformEvent::Kind;
    game.Harness().Deliver(eng::PlatformEvent::Pointer(Kind::PointerMove, centre.x, centre.y));
    eng::PlatformEvent wheel = eng::PlatformEvent::Simple(Kind::Wheel);
    wheel.y = -2;
    game.Harness().Deliver(wheel);
    game.Step();
    float down = 1 - 240 / view->ScrollableHeight();
    EXPECT_NEAR(view->Value(), down, 1e-4f);
    wheel.y = 1;
    game.Harness().Deliver(wheel);
    game.Step();
    EXPECT_NEAR(view->Value(), 1 - 120 / view->ScrollableHeight(), 1e-4f);
    wheel.y = 50;  // far past the start: it stops there
    game.Harness().Deliver(wheel);
    game.Step();
    EXPECT_EQ(view->Value(), 1);

    // With the focus on the scroll bar, Down scrolls; at the end it moves on to Close.
    Tap("tab");
    ASSERT_EQ(Focused(), "ScrollbarPanelAuthors");
    Tap("down");
    EXPECT_LT(view->Value(), 1);
    for (int i = 0; i < 40 && view->Value() > 0; ++i) Tap("down");
    EXPECT_EQ(view->Value(), 0);
    EXPECT_EQ(Focused(), "ScrollbarPanelAuthors");
    Tap("down");
    EXPECT_EQ(Focused(), "ButtonCloseAuthors");
}

TEST_F(KeyNavigationTest, PSpaceAndStartPauseAndResumeAGame) {
    // No game: the keys do nothing.
    Tap("p");
    EXPECT_FALSE(game.Game()->IsInGame);
    EXPECT_TRUE(Visible("PanelMenu"));

    game.StartGame(GameS::GameModes::Relax);
    for (const char* key : {"p", "space", "pad start"}) {
        ASSERT_FALSE(game.Game()->IsPaused) << key;
        Tap(key);
        EXPECT_TRUE(game.Game()->IsPaused) << key;
        EXPECT_TRUE(Visible("PanelMenu")) << key;
        EXPECT_FALSE(Visible("ButtonMenu")) << key;
        Tap(key);
        EXPECT_FALSE(game.Game()->IsPaused) << key;
        EXPECT_FALSE(Visible("PanelMenu")) << key;
        EXPECT_TRUE(Visible("ButtonMenu")) << key;
    }
}

TEST_F(KeyNavigationTest, PauseKeysDoNotReachPastAPanelOverThePausedMenu) {
    game.StartGame(GameS::GameModes::Relax);
    Tap("p");
    ASSERT_TRUE(game.Game()->IsPaused);
    // The keyboard's focus comes with the pause (in the next frame): on the menu's Continue.
    game.Step();
    EXPECT_EQ(Focused(), "btnGameContinue");
    game.Ui()->OnButtonSettingsOpen();
    game.Step();
    Tap("p");
    EXPECT_TRUE(game.Game()->IsPaused);
    EXPECT_TRUE(Visible("PanelSettings"));
    // Space there activates the focused control, not the pause.
    ASSERT_EQ(Focused(), "SliderMusic");
    Tap("space");
    EXPECT_TRUE(game.Game()->IsPaused);
    game.Ui()->OnButtonSettingsClose();
    game.Step();
    // Down to New Game, then Space opens the mode selection instead of resuming.
    Tap("down");
    ASSERT_EQ(Focused(), "btnNewGame");
    Tap("space");
    EXPECT_TRUE(game.Game()->IsPaused);
    EXPECT_TRUE(Visible("PanelSelectGameMode"));
}

TEST_F(KeyNavigationTest, WhileFlyingTheArrowsSteerAndShowNoFocus) {
    game.StartGame(GameS::GameModes::Relax);
    Tap("down");
    Tap("tab");
    Tap("enter");
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(game.Game()->IsPaused);
}

}  // namespace
