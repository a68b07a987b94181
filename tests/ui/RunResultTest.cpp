// The line on the main menu after a run sent to the score service: what it says for each
// result, in the player's language, only while the main menu is up; and its texts fitted in
// eight languages.
#include "ui/RunResultS.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/input/Input.h"
#include "game/RunResult.h"
#include "support/LogCapture.h"
#include "ui/RunResultTexts.h"
#include "ui/TextFit.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Languages = SettingsManager::Languages;
using State = RunResult::State;

// RunResult::Last() is static state that outlives a scene, so it is emptied before and after each
// test; otherwise one test's result would show on the next one's menu.
class RunResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiScene::FreshInstall();
        // The expected lines below are spelled out in English, so the language is fixed here
        // rather than left to the install's default.
        SettingsManager::SetLanguage(Languages::English);
        RunResult::Last() = {};
    }
    void TearDown() override { RunResult::Last() = {}; }
    test::LogCapture log;
};

TEST_F(RunResultTest, TheMenuTellsWhatBecameOfTheLastRunAndNothingBeforeOne) {
    test::UiScene s;
    s.Step();
    // ActiveSelf, not ActiveInHierarchy: the line itself must be off, not merely hidden by a
    // closed parent.
    EXPECT_FALSE(s.Find("TextRunResult")->ActiveSelf()) << "no run sent yet: nothing to tell";
    struct Case {
        RunResult result;
        std::string line;
    };
    // The third field, the reason, picks the wording within a state: "verb" and "option" share one
    // line, as do "two-games" and the expired ticket, while Unranked reads differently with "late"
    // than with no reason. The rank is put into the Verified line, so 12 gives "rank 12".
    const Case cases[] = {
        {{State::Sending, 0, ""}, "Sending the run to the boards…"},
        {{State::Verified, 12, ""}, "Run verified: rank 12"},
        {{State::Rejected, 0, "diverged"}, "Run not accepted: it did not replay the same"},
        {{State::Rejected, 0, "verb"},
         "Run not accepted: it used help a player's game does not have"},
        {{State::Rejected, 0, "option"},
         "Run not accepted: it used help a player's game does not have"},
        {{State::Rejected, 0, "clock"}, "Run not accepted: its timing does not add up"},
        {{State::Rejected, 0, "two-games"},
         "Run not accepted: it is not one new game of this board"},
        {{State::Rejected, 0, "the ticket has expired"},
         "Run not accepted: it is not one new game of this board"},
        {{State::Unranked, 0, ""}, "Unranked: the run started offline"},
        {{State::Unranked, 0, "late"}, "Unranked: no connection when the run ended"},
        {{State::Later, 0, ""}, "No connection: the run will be sent later"},
    };
    // One scene serves every case: only Last() changes, and a single step must bring the label up
    // to date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RunResult::Last() = c.result;
        s.Step();
        EXPECT_TRUE(s.Find("TextRunResult")->ActiveInHierarchy());
        EXPECT_EQ(s.Label("TextRunResult"), c.line);
    }
    // In the player's language, as soon as it changes.
    s.Press("btnSettings");
    s.Press("ButtonLang");
    s.Tap("ChkGerman", true);
    // Two panels were opened, so two back keys lead out to the main menu.
    s.Ui().OnBackKey();
    s.Ui().OnBackKey();
    s.Step();
    // Last() still holds the table's final case, Later, so this is the German for that state.
    EXPECT_EQ(s.Label("TextRunResult"), "Keine Verbindung: wird später gesendet");
    // Not over a game in play.
    s.Game().StartNewGame(GameS::GameModes::Relax);
    s.Ui().SwitchMenu();
    s.Step();
    // The result is still set here; only the running game keeps the line hidden.
    EXPECT_FALSE(s.Find("TextRunResult")->ActiveInHierarchy());
}

TEST(RunResultTextsTest, EveryLineIsDrawnWholeAndFitsItsLabelInEveryLanguage) {
    test::ExpectEveryLanguageFits(
        [](Languages language) {
            // All(language) hands over the whole set of lines, so the fit does not depend on the
            // cases above.
            return test::ShownTexts{{"TextRunResult", RunResultTexts::All(language)}};
        },
        true);
}

}  // namespace
