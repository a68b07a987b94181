// The presentation verbs through the real scene: press, slider, toggle, screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Harness.h"
#include "audio/MusicS.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"

namespace {

TEST(PresentationHarness, PressFindsTheButtonOfALabel) {
    test::GameFixture game;
    ASSERT_TRUE(game.RunVerb("press TextbtnNewGame"));
    game.Step(1);
    EXPECT_TRUE(game.Scene().Find("PanelSelectGameMode") != nullptr);
    EXPECT_EQ(game.Harness().ExitCode(), 0);
}

TEST(PresentationHarness, AMissingControlEndsTheRunWithExitCode1) {
    test::GameFixture game;
    ASSERT_TRUE(game.RunVerb("press NoSuchButton"));
    EXPECT_EQ(game.Harness().ExitCode(), 1);
    EXPECT_TRUE(game.Log().Contains("press NoSuchButton"));
}

TEST(PresentationHarness, AControlUnderAnotherPanelIsCoveredAndNotPressed) {
    // A tap on a control under a modal panel reaches the panel: the mode panel over the
    // main menu, the language panel over the settings.
    struct Case {
        std::vector<const char*> open;
        const char* line;
        const char* logged;
        const char* stays;  // a panel that must not open, or null
    } const cases[] = {
        {{"press btnNewGame"}, "press btnSettings", "press btnSettings: covered", "PanelSettings"},
        {{"press btnNewGame"}, "press btnAuthors", "press btnAuthors: covered", "PanelAuthors"},
        {{"press btnSettings", "press ButtonLang"},
         "slider SliderMusic 0.1",
         "slider SliderMusic: covered",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::GameFixture game;
        for (const char* line : c.open) ASSERT_TRUE(game.RunVerb(line));
        const float volume = GameS::Instance()->Music->Get<MusicS>()->Volume();
        ASSERT_TRUE(game.RunVerb(c.line));
        game.Step(1);
        EXPECT_EQ(game.Harness().ExitCode(), 1);
        EXPECT_TRUE(game.Log().Contains(c.logged));
        if (c.stays) {
            EXPECT_FALSE(game.Find(c.stays)->ActiveInHierarchy());
        }
        EXPECT_FLOAT_EQ(GameS::Instance()->Music->Get<MusicS>()->Volume(), volume);
    }
}

TEST(PresentationHarness, SliderAndToggleActAsAPlayerWould) {
    test::GameFixture game;
    ASSERT_TRUE(game.RunVerb("press TextbtnSettings"));
    ASSERT_TRUE(game.RunVerb("slider SliderMusic 0.75"));
    EXPECT_FLOAT_EQ(GameS::Instance()->Music->Get<MusicS>()->Volume(), 0.75f);
    ASSERT_TRUE(game.RunVerb("press ButtonLang"));
    ASSERT_TRUE(game.RunVerb("toggle ChkEnglish on"));
    EXPECT_EQ(UIScript::Instance()->Language(), SettingsManager::Languages::English);
    EXPECT_FALSE(game.RunVerb("slider SliderMusic 2"));  // outside 0..1: a bad line
}

TEST(PresentationHarness, ScreenshotWritesAPng) {
    test::GameFixture game;
    std::string path = game.DataDir() + "/shot.png";
    ASSERT_TRUE(game.RunVerb("screenshot " + path));
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace
