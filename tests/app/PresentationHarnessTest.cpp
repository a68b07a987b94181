// The presentation verbs through the real scene: press, slider, toggle, screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Harness.h"
#include "audio/MusicS.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/UiPainter.h"
#include "engine/platform/FramePolicy.h"
#include "engine/render/Image.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"

namespace {

// Drives the game's scene with one-line text verbs and checks what they changed in the scene, the
// music player, the language and on disk. Each test builds its own GameFixture. RunVerb returns
// false for a line with a bad argument, while a well-formed line that names a missing control
// still returns true and is reported through ExitCode and the log.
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
    // A PNG starts with byte 0x89 and then the letters PNG, hence the offset of 1. The zeroed
    // buffer makes an unreadable file fail here.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace

// The main menu over the drifting star field is drawn in pieces (the nebula kept for a
// while, the stars drawn again where they leave and arrive). At every frame of four
// seconds in the menu, the picture is that of the whole frame drawn from scratch by a
// renderer of its own: the same pixels where the nebula was just drawn, and within a few
// levels where it has drifted since; and only a small part of it is written.
TEST(PresentationHarness, TheMenuDrawnInPiecesLooksLikeTheWholeFrame) {
    test::GameFixture game;
    ASSERT_TRUE(game.RunVerb("screenshot " + game.DataDir() + "/first.png"));
    auto* shown = dynamic_cast<eng::SdlRenderer*>(game.Harness().Renderer());
    ASSERT_NE(shown, nullptr);
    auto whole = eng::SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(whole);
    eng::UiPainter painter;
    painter.AttachTo(*whole);
    const int64_t picture = 540 * 960;
    int pieces = 0, remade = 0, worst = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        game.Step(6);  // a tenth of a second, as the menu's frames come
        ASSERT_EQ(eng::FramePolicy::GetMotion(), eng::Motion::Ambient);
        shown->Render(game.Scene());
        ASSERT_TRUE(shown->DrewInPieces());
        eng::Image a, b;
        ASSERT_TRUE(shown->ReadPixels(a));
        eng::FramePolicy::SetMotion(eng::Motion::Full);
        whole->Render(game.Scene());
        eng::FramePolicy::SetMotion(eng::Motion::Ambient);
        ASSERT_TRUE(whole->ReadPixels(b));
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        int frameWorst = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            frameWorst = std::max(frameWorst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
        if (shown->PiecePixels() == picture) {
            ++remade;
            EXPECT_EQ(frameWorst, 0);
        } else {
            ++pieces;
            EXPECT_LT(shown->PiecePixels(), picture / 10);
        }
        worst = std::max(worst, frameWorst);
    }
    EXPECT_GE(pieces, 30);
    EXPECT_GE(remade, 4);  // the nebula is drawn again as it drifts
    EXPECT_LE(worst, 4);
}
