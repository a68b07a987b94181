// The boards panel in the game without a service to reach: its states (online scores off,
// the service out of reach), the buttons each state offers, the back key, the keyboard's
// focus, names cut to fit, the harness's verbs kept out of replays, and every text fitted
// into its label in the eight languages.
#include "ui/BoardsPanelS.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Extensions.h"
#include "app/Replay.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/OnlineSettings.h"
#include "support/GameFixture.h"
#include "ui/BoardsTexts.h"
#include "ui/DailyTexts.h"
#include "ui/TextFit.h"
#include "ui/UIScript.h"

namespace {

using Languages = SettingsManager::Languages;

// A game whose online.json is `online` (none when null), on its first frame.
class BoardsPanelTest : public ::testing::Test {
protected:
    // The fixture is made without running a frame, so that online.json is in its data directory
    // before the first frame can read it. A null value writes no file, which is the state of a
    // player who never touched the setting.
    void Begin(const nlohmann::json& online) {
        // The assignment below builds the new fixture before it drops the old one, so without this
        // reset two games would be alive at once.
        game.reset();  // one game at a time
        game = std::make_unique<test::GameFixture>(test::GameFixture::Config{.startNow = false});
        // The stream is a temporary, closed at the end of its statement, so the whole text is on
        // disk before the step.
        if (!online.is_null())
            std::ofstream(game->DataDir() + "/" + OnlineSettings::FileName) << online.dump();
        game->Step();
    }
    // Online scores on, with a service at a loopback port nothing listens on.
    static nlohmann::json OnWithNoService() {
        return {{"enabled", true},
                {"name", "Nova-49"},
                {"server", "http://127.0.0.1:1"},
                {"install", std::string(64, 'c')}};
    }
    // False for a hidden object and also for a name that is not found, so a check for false relies
    // on the name being spelt as in the scene.
    bool Visible(const char* name) const {
        eng::Object* o = game->Find(name);
        return o && o->ActiveInHierarchy();
    }
    std::string Label(const char* name) const {
        eng::Object* o = game->Find(name);
        // The marker keeps a missing label apart from one whose text is empty.
        return o && o->Get<eng::Text>() ? o->Get<eng::Text>()->text : "(none)";
    }
    BoardsPanelS& Boards() const { return *game->Ui()->GetObject().Get<BoardsPanelS>(); }
    // Both halves of the key press are given before the frame, so a single step handles the whole
    // tap. A failed ASSERT leaves only this helper; the calling test goes on.
    void Tap(const std::string& key) {
        ASSERT_TRUE(game->RunVerb("key " + key + " down"));
        ASSERT_TRUE(game->RunVerb("key " + key + " up"));
        game->Step();
    }
    std::string Focused() const {
        eng::Selectable* s = eng::EventSystem::Current()->Focus().Focused();
        return s ? s->GetObject().Name() : "";
    }

    std::unique_ptr<test::GameFixture> game;
};

// Each case takes the player's way in, through the daily card, and lets the request finish before
// it looks. Neither state has scores to show, so the rows and the player's own line must stay
// hidden in both.
TEST_F(BoardsPanelTest, EachStateSaysWhatIsGoingOnAndOffersItsWayOn) {
    struct {
        const char* what;
        nlohmann::json online;
        BoardsPanelS::State state;
        const char* text;
        bool online_, retry, rows;
    } const cases[] = {
        {"never turned on", nullptr, BoardsPanelS::State::Off,
         BoardsTexts::Of(Languages::English).off, true, false, false},
        {"the service out of reach", OnWithNoService(), BoardsPanelS::State::Unreachable,
         BoardsTexts::Of(Languages::English).unreachable, false, true, false},
    };
    for (const auto& c : cases) {
        Begin(c.online);
        ASSERT_TRUE(game->RunVerb("press ButtonDaily"));
        game->Step();
        ASSERT_TRUE(game->RunVerb("press ButtonBoards"));
        ASSERT_TRUE(game->RunVerb("boards wait"));
        game->Step();
        EXPECT_TRUE(Visible("PanelBoards")) << c.what;
        EXPECT_EQ(Boards().Shows(), c.state) << c.what;
        EXPECT_EQ(Label("TextBoardsState"), c.text) << c.what;
        EXPECT_EQ(Visible("ButtonBoardsOnline"), c.online_) << c.what;
        EXPECT_EQ(Visible("ButtonBoardsRetry"), c.retry) << c.what;
        EXPECT_EQ(Visible("BoardsRow1"), c.rows) << c.what;
        EXPECT_FALSE(Visible("TextBoardsYou")) << c.what;
    }
}

TEST_F(BoardsPanelTest, TheOnlineScoresButtonOpensTheirPageInPlaceOfTheBoards) {
    Begin(nullptr);
    // Opened directly, since only the button inside the panel matters here; with no online.json
    // the panel is in the state that offers it.
    Boards().Open("daily");
    game->Step();
    ASSERT_TRUE(game->RunVerb("press ButtonBoardsOnline"));
    game->Step();
    EXPECT_FALSE(Visible("PanelBoards"));
    EXPECT_TRUE(Visible("PanelOnline"));
}

TEST_F(BoardsPanelTest, TheBackKeyClosesThePanelAndLeavesTheDailyCardUnderIt) {
    Begin(OnWithNoService());
    ASSERT_TRUE(game->RunVerb("press ButtonDaily"));
    game->Step();
    ASSERT_TRUE(game->RunVerb("press ButtonBoards"));
    game->Step();
    // No wait comes before the back key, so the request may still be open when the panel closes.
    // The wait further down then lets its answer arrive at a closed panel.
    game->Ui()->OnBackKey();
    game->Step();
    EXPECT_FALSE(Visible("PanelBoards"));
    EXPECT_TRUE(Visible("PanelDaily"));
    EXPECT_EQ(Boards().Shows(), BoardsPanelS::State::Closed);
    // An answer that comes in after the panel closed changes nothing on screen.
    ASSERT_TRUE(game->RunVerb("boards wait"));
    game->Step();
    EXPECT_FALSE(Visible("PanelBoards"));
    EXPECT_EQ(Boards().Shows(), BoardsPanelS::State::Closed);
}

TEST_F(BoardsPanelTest, TabWalksTheTabsTheStatesButtonAndClose) {
    Begin(OnWithNoService());
    Boards().Open("hardcore");
    ASSERT_TRUE(game->RunVerb("boards wait"));
    game->Step();
    Tap("tab");  // the first key only shows the focus
    std::vector<std::string> walked;
    const std::string first = Focused();
    // Notes the focused name, moves on, and stops when the first one comes round again, so the
    // list holds one lap: four names, with the fourth tab back on the Hardcore tab. The bound of
    // ten ends the loop if the focus never returns, and the comparison then fails.
    for (int i = 0; i < 10; ++i) {
        walked.push_back(Focused());
        Tap("tab");
        if (Focused() == first) break;
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"ButtonBoardsHardcore", "ButtonBoardsDaily",
                                                "ButtonBoardsRetry", "ButtonBoardsClose"}));
}

TEST(BoardsNameTest, ANameIsPlainTextCutToFitWithoutSplittingACharacter) {
    // Fits while at most `n` bytes long.
    auto AtMost = [](size_t n) { return [n](const std::string& s) { return s.size() <= n; }; };
    // Worked sizes: seven letters and the three bytes of "…" fill the limit of 10 exactly; two
    // Cyrillic letters make 4 + 3 = 7 bytes, where a third would make 9 against a limit of 8. With
    // a limit of 2 even "…" is too long, yet it is still what is shown. Control characters are
    // dropped but the printable rest of an escape sequence stays. One literal is split because B
    // is a hex digit and would be read as part of the escape before it.
    struct {
        std::string name;
        size_t bytes;
        std::string shown;
    } const cases[] = {
        {"Ann", 20, "Ann"},
        {"Ann\nBob\t\x1b[31m", 20, "AnnBob[31m"},
        {"Ann\xc2\x85"
         "Bob",
         20, "AnnBob"},                       // NEL, a C1 control
        {"Nova-49-Vega-27", 10, "Nova-49…"},  // "…" is three bytes
        {"Звёздный", 8, "Зв…"},               // two bytes a letter, never half of one
        {"星星星星", 7, "星…"},
        {"", 20, ""},
        {"Ann", 2, "…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardsPanelS::FitName(c.name, AtMost(c.bytes)), c.shown) << c.name;
}

TEST(BoardsVerbsTest, AReplayMayNotHoldTheBoardsVerbs) {
    // Registered first, so that the verb is refused for being in a replay and not for being
    // unknown.
    app::RegisterExtensions();
    // The verb stands on the third line, after the header and the seed, which is where the ":3:"
    // in the expected message comes from.
    const std::string text = "velkaro-replay 1\nseed 4\n1 do boards open hardcore\n";
    app::ReplayFile file;
    std::string error;
    EXPECT_FALSE(app::ReplayFile::Parse(text, "run.replay", file, error));
    EXPECT_NE(error.find(":3: boards: a replay may not hold this verb"), std::string::npos)
        << error;
}

TEST(BoardsTextsTest, EveryTextIsDrawnWholeAndFitsItsLabelInEveryLanguage) {
    test::ExpectEveryLanguageFits(
        [](Languages language) {
            // Each label is listed with the texts it may have to show, and numbers go in at their
            // longest. The online button's caption is taken as the last entry of All, so this
            // depends on the order of that list.
            const BoardsTexts& t = BoardsTexts::Of(language);
            // The largest signed 32-bit value, ten digits long, serves as the widest score.
            const int64_t widest = 2'147'483'647;
            return test::ShownTexts{
                {"TextButtonBoards", {t.title}},
                {"TextBoardsTitle", {t.title}},
                {"TextBoardsHardcore", {t.hardcore}},
                {"TextBoardsDaily", {t.daily}},
                {"TextBoardsState",
                 {t.loading, t.off, t.unreachable, t.refused, t.empty, t.watchLoading,
                  t.watchRefused, t.watchGone}},
                {"TextBoardsOnline", {BoardsTexts::All(language).back()}},
                {"TextBoardsRetry", {t.retry}},
                {"TextBoardsClose", {t.close}},
                {"TextBoardsYou", {BoardsTexts::Fill(t.you, 10'000'000, widest), t.youUnranked}},
                {"TextBoardsRank10", {"10"}},  // the top ten
                {"TextBoardsScore1", {std::to_string(widest)}},
                {"TextDailyRank",
                 {BoardsTexts::Fill(t.rankToday, 10'000'000, 0), t.rankTodayLoading,
                  t.rankTodayNone, t.rankTodayOffline}},
            };
        },
        true);
}

}  // namespace
