// The languages: which one a stored value gives, the start-button texts with the
// best scores, the in-game texts, the authors text, and that every text of every language
// fits its label in the fonts of its script.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameText.h"
#include "content/audio/SongCatalog.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiRect.h"
#include "game/GameS.h"
#include "game/SettingsManager.h"
#include "support/LogCapture.h"
#include "ui/ControlsHintS.h"
#include "ui/LanguagePack.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Languages = SettingsManager::Languages;
using Items = UIScript::TextItemTypes;

// Sets stored settings, builds the interface on top of them and compares what its labels then
// hold. The fixture resets the store once per test; a test next writes a language, and sometimes
// scores, through SettingsManager, and only then constructs a UiScene, because the scene takes its
// language from the store as it starts. Tests that walk several languages repeat the reset and
// build a new scene for each one. The layout tests measure label texts with a TextRasterizer
// against the labels' rectangles, or scale font sizes by the canvas. They change the screen size
// and the text measurer, which outlive a scene, so both are put back afterwards.
class UILocalisationTest : public ::testing::Test {
protected:
    void SetUp() override { test::UiScene::FreshInstall(); }
    test::LogCapture log;
};

// Splits at '\n' and keeps empty lines, since the authors text is checked by line index. An empty
// text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    // getline reports no empty line after a final '\n': "a\n" would give just {"a"}. Adding it
    // makes {"a", ""}, so a stray line break at the end changes the line count.
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

TEST_F(UILocalisationTest, TheStoredLanguageChoosesTheInterfaceLanguage) {
    struct Case {
        int stored;
        const char* shown;
        const char* newGame;
    };
    // Values 1 to 8 each give their own language and 9 gives Chinese again, like 3. The last row
    // holds values outside that range on both sides, 0, 10 and -1, which fall back to English.
    const Case cases[] = {
        {1, "Russian", "Новая игра"}, {2, "English", "New Game"},     {3, "Chinese", "新游戏"},
        {4, "Korean", "새로운 게임"}, {5, "Spanish", "Nuevo juego"},  {6, "German", "Neues Spiel"},
        {7, "Hindi", "नया खेल"},       {8, "Portuguese", "Novo jogo"}, {9, "Chinese", "新游戏"},
        {0, "English", "New Game"},   {10, "English", "New Game"},    {-1, "English", "New Game"},
    };
    for (const Case& c : cases) {
        // SetUp ran once for the whole test, so each case clears what the previous one stored.
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(Languages(c.stored));
        test::UiScene s;
        EXPECT_EQ(s.Language(), c.shown) << "stored " << c.stored;
        EXPECT_EQ(s.Label("TextbtnNewGame"), c.newGame) << "stored " << c.stored;
    }
}

TEST_F(UILocalisationTest, EnglishSurvivesATripToTheBackgroundAndANewStart) {
    {
        test::UiScene s;
        EXPECT_EQ(s.Language(), "Chinese");
        s.Press("btnSettings");
        s.Press("ButtonLang");
        s.Tap("ChkEnglish", true);
        // The pause is what gets the picked language stored. The scene then ends with this block,
        // and the next one is built without a FreshInstall, so English can reach it only through
        // the store.
        s.scene.SendApplicationPause(true);
    }
    test::UiScene again;
    EXPECT_EQ(again.Language(), "English");
    EXPECT_EQ(again.Label("TextbtnSettings"), "Settings");
}

// The Relax score is deliberately not set, which makes its button show the default of 0. The
// strings are compared whole, so the blank lines between name, description and score count too.
TEST_F(UILocalisationTest, StartButtonsShowNameDescriptionAndBestScore) {
    SettingsManager::SetLanguage(Languages::English);
    SettingsManager::SetHighscoreChallenge(1500);
    SettingsManager::SetHighscoreHardcore(42);
    test::UiScene s;
    s.Press("btnNewGame");
    EXPECT_EQ(s.Label("TextButtonStartRelax"),
              "Relax\n\nRelaxing and soothing. It is very difficult to die, but possible.\n\n"
              "Highscore: 0");
    EXPECT_EQ(s.Label("TextButtonStartChallenge"),
              "Challenge\n\nThe number of opponents and obstacles will not let you get bored."
              "\n\nHighscore: 1500");
    EXPECT_EQ(s.Label("TextButtonStartHardcore"),
              "Hardcore\n\nOnly one attempt. If you die, the game starts over.\n\nHighscore: 42");
}

// The start-button texts are composed when the mode panel opens, while plain labels are rewritten
// at the language change itself. With the panel left open, its heading therefore turns German and
// the buttons stay English.
TEST_F(UILocalisationTest, ALanguageChangeLeavesTheStartButtonsUntilThePanelReopens) {
    SettingsManager::SetLanguage(Languages::English);
    test::UiScene s;
    s.Press("btnNewGame");
    std::string english = s.Label("TextButtonStartRelax");

    s.Press("btnSettings");
    s.Press("ButtonLang");
    s.Tap("ChkGerman", true);
    EXPECT_EQ(s.Label("TextPanelSelectGameMode"), "Wähle einen Spielmodus:");
    EXPECT_EQ(s.Label("TextButtonStartRelax"), english);

    // The panel must be closed and opened again, as it is the opening that writes the button
    // texts.
    s.Press("ButtonCancelNewGame");
    s.Press("btnNewGame");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // rest of the German description is left unchecked.
    EXPECT_EQ(s.Label("TextButtonStartRelax").rfind("Entspannen\n\n", 0), 0u);
    // The word "Highscore" stays the same in the German text.
    EXPECT_NE(s.Label("TextButtonStartRelax").find("Highscore: 0"), std::string::npos);
}

TEST_F(UILocalisationTest, InGameTextsFollowTheLanguage) {
    struct Case {
        Languages language;
        const char* score;
        const char* youDead;
        const char* level;
        const char* boss;
    };
    const Case cases[] = {
        {Languages::Russian, "Очки", "ВЫ ПОГИБЛИ (F)", "Уровень", "Внимание: БОСС!"},
        {Languages::Chinese, "得分", "你坠机了", "关卡", "警告：首领！"},
        {Languages::Hindi, "स्कोर", "आप मर गए", "स्तर", "चेतावनी: मालिक!"},
        {Languages::Portuguese, "Ponto", "VOCÊ MORREU (F)", "Nível", "Aviso: PATRÃO!"},
    };
    for (const Case& c : cases) {
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(c.language);
        test::UiScene s;
        UIScript& ui = s.Ui();
        EXPECT_EQ(ui.GetTranslatedText(Items::Score), c.score);
        EXPECT_EQ(ui.GetTranslatedText(Items::YouDead), c.youDead);
        EXPECT_EQ(ui.GetTranslatedText(Items::Level), c.level);
        EXPECT_EQ(ui.GetTranslatedText(Items::Boss), c.boss);
    }
}

TEST_F(UILocalisationTest, BeforeTheFirstFrameTextsAreEnglish) {
    test::UiScene s(nullptr, false);
    // Language value 0 is also what an unusable stored value is tested with above, and it gives
    // English texts in the same way.
    EXPECT_EQ(int(s.Ui().Language()), 0);
    EXPECT_EQ(s.Ui().GetTranslatedText(Items::Boss), "Warning: BOSS!");
}

TEST_F(UILocalisationTest, AnUnknownTextItemGivesAnEmptyTextAndALogLine) {
    test::UiScene s;
    EXPECT_EQ(s.Ui().GetTranslatedText(Items(4)), "");
    // Prefix and message are looked for separately, so what the log line holds between them is not
    // fixed by this test.
    EXPECT_TRUE(log.Contains("VELKARO: "));
    EXPECT_TRUE(log.Contains(": GetTranslatedText: ERROR: ttype=4"));
}

// 26 lines in every language: the author, the music heading and four songs of three lines,
// the sound heading, the sound-library sentence and eight sounds, citing the game's own
// music and sounds and their licence.
TEST_F(UILocalisationTest, TheAuthorsTextHasItsStructureInEveryLanguage) {
    for (const LanguagePack* pack : LanguagePacks()) {
        const int language = int(pack->language);
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(pack->language);
        test::UiScene s;
        std::string text = s.Label("TextPanelAuthors");
        std::vector<std::string> lines = SplitLines(text);
        ASSERT_EQ(lines.size(), 26u) << "language " << language;
        EXPECT_NE(text.back(), '\n');
        EXPECT_NE(lines[0].find("VELKARO Studio"), std::string::npos);
        EXPECT_EQ(lines[1], "");
        // The headings must equal the labels of the two volume settings, so a translation changed
        // in one place has to change in the other.
        EXPECT_EQ(lines[2], s.Label("TxtMusic"));
        EXPECT_EQ(lines[15], "");
        EXPECT_EQ(lines[16], s.Label("TxtSound"));
        EXPECT_NE(lines[17].find(SongCatalog::SOUND_LIBRARY), std::string::npos);
        // The Chinese text uses its own words with a full-width colon; the other languages all
        // keep the English "Link:" and "License:".
        const char* link = pack->language == Languages::Chinese ? "链接：" : "Link:";
        const char* licence = pack->language == Languages::Chinese ? "许可：" : "License:";
        for (int song = 0; song < SongCatalog::SONG_COUNT; ++song) {
            const std::string& title = lines[size_t(3 + 3 * song)];
            EXPECT_EQ(title.front(), '"');
            EXPECT_EQ(title.back(), '"');
            EXPECT_NE(title.find(SongCatalog::SONG_TITLES[size_t(song)]), std::string::npos);
            EXPECT_NE(title.find(SongCatalog::COMPOSER), std::string::npos);
            EXPECT_EQ(lines[size_t(4 + 3 * song)].rfind(std::string(link) + " https://", 0), 0u);
            EXPECT_EQ(lines[size_t(5 + 3 * song)],
                      std::string(licence) + " " + SongCatalog::LICENCE_URL + "legalcode");
        }
        for (int sound = 0; sound < SongCatalog::EFFECT_COUNT; ++sound) {
            const std::string& line = lines[size_t(18 + sound)];
            EXPECT_EQ(line.rfind(std::string("\"") + SongCatalog::EFFECT_NAMES[size_t(sound)] +
                                     "\" - " + SongCatalog::COMPOSER + " (",
                                 0),
                      0u)
                << line;
            // The licence name is written with no-break spaces.
            std::string plain = line;
            // A no-break space is two bytes in UTF-8, C2 A0, hence the length of 2. Each pass
            // removes one, so the search from the start comes to an end.
            for (size_t at; (at = plain.find("\u00A0")) != std::string::npos;)
                plain.replace(at, 2, " ");
            EXPECT_TRUE(plain.ends_with(std::string(") ") + SongCatalog::LICENCE_SHORT)) << line;
        }
    }
}

// Every label of the interface in every language (the controls hint with all its lines
// too), laid out as the painter lays it out on a 1080 x 1920 screen (one pixel per reference
// unit): each visible character has a glyph in the font of its script, and the text fits its
// rectangle.
TEST_F(UILocalisationTest, EveryTextOfEveryLanguageIsDrawnWholeAndFitsItsLabel) {
    eng::TextRasterizer raster;
    ASSERT_TRUE(raster.HasAnyFont());
#ifdef VELKARO_SUBSET_FONTS
    // The fonts the game ships with, subset to its texts: a glyph they lack fails below.
    for (int face = 0; face < eng::kTextFaceCount; ++face)
        EXPECT_NE(raster.Paths()
                      .Of(eng::TextFace(face))
                      .path.find(eng::SubsetFileName(eng::TextFace(face))),
                  std::string::npos)
            << eng::TextFaceName(eng::TextFace(face));
#endif
    for (const LanguagePack* pack : LanguagePacks()) {
        const int language = int(pack->language);
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(pack->language);
        // Nine-digit scores make the start-button texts long, so the fit is tried with more than
        // the short "0" of a new install.
        SettingsManager::SetHighscoreRelax(123456789);
        SettingsManager::SetHighscoreChallenge(123456789);
        SettingsManager::SetHighscoreHardcore(123456789);
        test::UiScene s;
        eng::Screen::Set(1080, 1920, 160);
        s.Ui().OnBtnNewGameClick();  // the start-button texts
        s.Ui().ShowLevelContinue();
        // The controls hint at its longest, every device named, its card sized by these fonts.
        eng::Text::SetMeasurer([&raster](const eng::Text& t, float wrapWidth) {
            // Rounds the font size to whole pixels just as the check below does, for example 27.5
            // to 28. With another rounding the hint's card would be sized for a different text
            // than the one measured.
            eng::TextSize size = raster.Measure(t.text, int(t.fontSize + 0.5f), int(wrapWidth));
            return eng::Vec2(float(size.width), float(size.height));
        });
        s.Find("ControlsHint")->Get<ControlsHintS>()->WriteTexts({true, true, true, 1});
        // The measurer is shared by all texts and refers to the local raster, so it must be gone
        // before the raster is destroyed.
        eng::Text::SetMeasurer(nullptr);
        // Labels are not asked whether they are showing, so texts on closed panels are checked as
        // well.
        for (eng::Object* o : eng::UiLookup::Hierarchy(*s.root)) {
            const eng::Text* text = o->Get<eng::Text>();
            if (!text || text->text.empty() || o->Name() == "TextPanelAuthors") continue;
            EXPECT_TRUE(raster.CoversAll(text->text)) << o->Name() << ": " << text->text;
            eng::UiBox box = eng::UiRect::ReferenceRectOf(*o);
            int pixelSize = int(text->fontSize + 0.5f);
            // The wrap width is cut to whole pixels while the limit is rounded: a box 100.6 wide
            // wraps at 100 and may measure up to 101. A label without wrapping passes 0 and must
            // fit on its own lines.
            eng::TextSize size =
                raster.Measure(text->text, pixelSize, text->wrap ? int(box.width) : 0);
            EXPECT_LE(size.width, int(box.width + 0.5f))
                << "language " << language << ", " << o->Name() << ": " << text->text;
            EXPECT_LE(size.height, int(box.height + 0.5f))
                << "language " << language << ", " << o->Name() << ": " << text->text;
        }
        // The authors text scrolls, so only its width counts.
        eng::Object* authors = s.Find("TextPanelAuthors");
        const eng::Text* text = authors->Get<eng::Text>();
        eng::UiBox box = eng::UiRect::ReferenceRectOf(*authors);
        EXPECT_TRUE(raster.CoversAll(text->text)) << "language " << language;
        EXPECT_LE(raster.Measure(text->text, int(text->fontSize), int(box.width)).width,
                  int(box.width + 0.5f))
            << "language " << language;
    }
    eng::Screen::Set(540, 960, 160);
}

// The desktop window cannot be made smaller than its minimum; there the smallest text of
// the interface (the authors text) is still drawn 10 pixels high (at 200x300 it was 5).
TEST_F(UILocalisationTest, AtTheSmallestWindowEveryTextIsReadable) {
    const eng::PixelRect area = eng::SdlPlatform::Letterbox(eng::WindowPlacement::kMinWidth,
                                                            eng::WindowPlacement::kMinHeight);
    test::UiScene s;
    eng::Screen::Set(area.width, area.height, 160);
    // The screen size changed after the scene was built; a frame has to run before the canvas
    // scale is read.
    s.Step();
    int texts = 0;
    for (eng::Object* o : eng::UiLookup::Hierarchy(*s.root)) {
        const eng::Text* text = o->Get<eng::Text>();
        if (!text || text->text.empty()) continue;
        const eng::Canvas* canvas = nullptr;
        // Climbs from the text, itself included, to the nearest canvas, whose scale turns its font
        // size into pixels.
        for (eng::Object* up = o; up && !canvas; up = up->Parent()) canvas = up->Get<eng::Canvas>();
        ASSERT_NE(canvas, nullptr) << o->Name();
        // A font size of 40 at scale 0.25 gives exactly 10 and passes; the small allowance absorbs
        // float rounding.
        EXPECT_GE(text->fontSize * canvas->Scale(), 10.0f - 1e-3f)
            << o->Name() << " at " << area.width << "x" << area.height << ": " << text->text;
        ++texts;
    }
    // Keeps the test from passing because the walk found few or no texts.
    EXPECT_GT(texts, 20);
    eng::Screen::Set(540, 960, 160);
}

// Every text the game shows, gathered as the build gathers them for the font subset: the
// game's fonts draw every character of them, and a character outside them is missing.
TEST_F(UILocalisationTest, TheGamesFontsDrawEveryCharacterOfItsTexts) {
    eng::TextRasterizer raster;
    const std::vector<std::string> texts = app::GameTexts();
    // Samples from several scripts prove that the gathered list is filled; with an empty list the
    // loop below would check nothing.
    for (const char* shown : {"Новая игра", "新游戏", "새로운 게임", "नया खेल", "Rewarded video",
                              "Warning: BOSS!", "操作说明"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    for (const std::string& text : texts) EXPECT_TRUE(raster.CoversAll(text)) << text;
#ifdef VELKARO_SUBSET_FONTS
    // Shows that the subset is really in use: a full font standing in for it could draw this
    // character and hide gaps in the loop above.
    EXPECT_FALSE(raster.CoversAll("龍")) << "the subset holds the game's characters only";
#endif
}

}  // namespace
