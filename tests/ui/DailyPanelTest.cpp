// The daily challenge on the main menu: its button and card, what the card says about the
// day, starting the run from it, the back key, and every text it can show fitted into its
// label in the eight languages.
#include "ui/DailyPanelS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/DailyRecord.h"
#include "support/LogCapture.h"
#include "ui/DailyTexts.h"
#include "ui/TextFit.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Languages = SettingsManager::Languages;
using Outcome = eng::UiLookup::Outcome;

// Days counted from 1970-01-01: the 57 years to 2027 give 57 * 365 + 14 leap days = 20819 for
// January 1, and three more days make 20822. Adding 1 therefore moves the session to January 5.
constexpr int64_t kJan4 = 20822;  // 2027-01-04

// Looks for the exact object name in the scene's list of visible names, so a misspelt name reads
// as hidden and would let an EXPECT_FALSE pass.
bool Shows(const test::UiScene& s, const std::string& panel) {
    const std::vector<std::string> v = s.Visible();
    return std::find(v.begin(), v.end(), panel) != v.end();
}

class DailyPanelTest : public ::testing::Test {
protected:
    // The day is fixed before a test body builds its UiScene, so the dates and the "no run" text
    // don't depend on the real clock.
    void SetUp() override {
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(Languages::English);
        DailyRecord::SetSessionDay(kJan4);
    }
    // The session day is static and outlives the fixture; without the reset, later tests in the
    // same process would still run on the fixed day.
    void TearDown() override { DailyRecord::ResetSessionDay(); }
    test::LogCapture log;
};

TEST_F(DailyPanelTest, TheCardShowsTheDayAndItsBestAndStartsTheDaysRun) {
    test::UiScene s;
    EXPECT_FALSE(Shows(s, "PanelDaily"));
    EXPECT_EQ(s.Label("TextButtonDaily"), "Daily challenge");
    EXPECT_EQ(s.Press("ButtonDaily"), Outcome::Done);
    EXPECT_TRUE(Shows(s, "PanelDaily"));
    EXPECT_EQ(s.Label("TextDailyDate"), "2027-01-04");
    EXPECT_EQ(s.Label("TextDailyBest"), "No run yet today");

    EXPECT_EQ(s.Press("ButtonDailyStart"), Outcome::Done);
    EXPECT_FALSE(Shows(s, "PanelDaily"));
    EXPECT_FALSE(Shows(s, "PanelMenu"));
    EXPECT_TRUE(Shows(s, "ButtonMenu"));
    EXPECT_TRUE(s.Game().IsDailyRun());
    EXPECT_EQ(s.Game().GameMode(), GameS::GameModes::Hardore);

    // The run ends; the card opened again shows the day's best.
    s.Game().SetScore(1250);
    // Ending the run is what hands the score of 1250 to the day's record, which the card reads
    // below.
    s.Game().EndHardcoreGame();
    s.Step();
    s.Press("ButtonDaily");
    EXPECT_EQ(s.Label("TextDailyBest"), "Your best today: 1250");
    // The next day, the card starts again from no run.
    DailyRecord::SetSessionDay(kJan4 + 1);
    // The card is still open when the day changes, so it is closed and opened again before its
    // texts are checked against the new day.
    s.Press("ButtonDailyClose");
    s.Press("ButtonDaily");
    EXPECT_EQ(s.Label("TextDailyDate"), "2027-01-05");
    EXPECT_EQ(s.Label("TextDailyBest"), "No run yet today");
}

TEST_F(DailyPanelTest, TheBackKeyClosesTheCardAndNothingElse) {
    test::UiScene s;
    s.Press("ButtonDaily");
    s.Ui().OnBackKey();
    EXPECT_FALSE(Shows(s, "PanelDaily"));
    EXPECT_TRUE(Shows(s, "PanelMenu"));
    EXPECT_FALSE(Shows(s, "PanelQuit")) << "the card closed; the quit question is not asked";
    EXPECT_FALSE(s.Game().IsInGame);
}

TEST_F(DailyPanelTest, TheMenuKeepsItsControlsAndTheDailyButtonOverlapsNone) {
    test::UiScene s;
    eng::Screen::Set(1080, 1920, 160);
    const eng::UiBox daily = eng::UiRect::ReferenceRectOf(*s.Find("ButtonDaily"));
    for (const char* name : {"btnGameContinue", "btnNewGame", "btnSettings", "btnAuthors",
                             "btnMoreGames", "ButtonFeedback", "ButtonTwitter", "ButtonFacebook"}) {
        const eng::Object* o = s.Find(name);
        ASSERT_NE(o, nullptr) << name;
        const eng::UiBox b = eng::UiRect::ReferenceRectOf(*o);
        // Two boxes are apart when one ends before the other begins on at least one axis. Touching
        // edges count as apart: a box with x 0 and width 100 clears one starting at x 100.
        const bool apart = b.x + b.width <= daily.x || daily.x + daily.width <= b.x ||
                           b.y + b.height <= daily.y || daily.y + daily.height <= b.y;
        EXPECT_TRUE(apart) << name;
    }
    eng::Screen::Set(540, 960, 160);
}

TEST(DailyTextsTest, EveryTextIsDrawnWholeAndFitsItsLabelInEveryLanguage) {
    test::ExpectEveryLanguageFits(
        [](Languages language) {
            DailyChallenge widest;
            widest.year = 2027, widest.month = 12, widest.day = 28;
            // The largest 32-bit int, ten digits long, stands for the longest score the best line
            // may have to hold.
            const int best = 2'147'483'647;
            const DailyTexts& t = DailyTexts::Of(language);
            // Pairs each label with the texts it can show. The best line has two forms, with a
            // score and, for a null pointer, without a run, and both must fit.
            return test::ShownTexts{
                {"TextButtonDaily", {t.menuButton}},
                {"TextDailyTitle", {t.menuButton}},
                {"TextDailyDate", {t.DateOf(widest)}},
                {"TextDailyRules", {t.rules}},
                {"TextDailyBest", {t.BestLine(&best), t.BestLine(nullptr)}},
                {"TextDailyStart", {t.start}},
                {"TextDailyClose", {t.close}},
            };
        },
        true);
}

}  // namespace
