// The name on the boards, edited in a real text field on the online-scores page through the
// harness's verbs, as a player's keys and input method reach it: typing, the keys that edit
// (and do not close the page), Enter that saves the name in online.json, Escape that puts it
// back, the input method's composition shown underlined, and a refused name that says why
// in the player's language and is not saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/TextInput.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiRect.h"
#include "support/GameFixture.h"
#include "ui/NameTexts.h"
#include "ui/OnlinePanelS.h"
#include "ui/UIScript.h"

namespace {

using Languages = SettingsManager::Languages;
using Problem = OnlineSettings::NameProblem;

class NameFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.RunVerb("press btnSettings"));
        ASSERT_TRUE(game.RunVerb("press ButtonOnline"));
        game.Step();
    }
    OnlinePanelS* Online() { return game.All<OnlinePanelS>().front(); }
    eng::TextField& Field() { return *game.Find("FieldOnlineName")->Get<eng::TextField>(); }
    std::string Shown() { return Label("TextFieldOnlineName"); }
    std::string Label(const char* name) { return game.Find(name)->Get<eng::Text>()->text; }
    void Key(const std::string& key) {
        ASSERT_TRUE(game.RunVerb("key " + key + " down"));
        ASSERT_TRUE(game.RunVerb("key " + key + " up"));
        game.Step();
    }
    void Type(const std::string& text) {
        ASSERT_TRUE(game.RunVerb("text " + app::EscapeText(text)));
        game.Step();
    }
    bool PageOpen() { return game.Find("PanelOnline")->ActiveInHierarchy(); }
    // The name kept in online.json, "" without one.
    std::string SavedName() {
        std::ifstream in(std::filesystem::path(game.DataDir()) / OnlineSettings::FileName);
        if (!in) return "";
        return nlohmann::json::parse(in, nullptr, false).value("name", "");
    }
    void ClearField() {
        for (size_t i = Field().Edit().Characters(); i > 0; --i) Key("backspace");
    }

    test::GameFixture game;
};

TEST_F(NameFieldTest, TypedKeysEditTheNameEnterSavesItAndEscapePutsItBack) {
    ASSERT_TRUE(game.RunVerb("press FieldOnlineName"));  // a tap on it
    ASSERT_TRUE(Field().IsEditing());
    EXPECT_TRUE(eng::TextInput::Active()) << "the system's text input is on while editing";
    Type("Ива");
    Type("н 7");
    ASSERT_TRUE(game.RunVerb("press FieldOnlineName"));  // a tap again: the keyboard back
    EXPECT_TRUE(Field().IsEditing());
    EXPECT_EQ(Shown(), "Иван 7");
    Key("left");
    Key("left");
    Key("backspace");  // the letter before the caret, not the page's back key
    EXPECT_TRUE(PageOpen()) << "Backspace in the field does not close the page";
    Key("home");
    Key("delete");
    Key("end");
    Type("!");
    EXPECT_EQ(Shown(), "ва 7!");
    Key("enter");
    EXPECT_FALSE(Field().IsEditing());
    EXPECT_FALSE(eng::TextInput::Active()) << "and off again after";
    EXPECT_EQ(Online()->Settings().name, "ва 7!");
    EXPECT_EQ(SavedName(), "ва 7!");
    EXPECT_EQ(Label("TextOnlineNameNote"), NameTexts::Of(Languages::English).saved);

    ASSERT_TRUE(game.RunVerb("press FieldOnlineName"));
    Type("XYZ");
    Key("escape");
    EXPECT_FALSE(Field().IsEditing());
    EXPECT_TRUE(PageOpen()) << "Escape leaves the field, not the page";
    EXPECT_EQ(Shown(), "ва 7!") << "the name as it was";
    EXPECT_EQ(SavedName(), "ва 7!");
    Key("escape");  // now the page's back key
    EXPECT_FALSE(PageOpen());
}

TEST_F(NameFieldTest, TheKeyboardsFocusAndEnterOpenTheFieldAndItsKeysReachNothingElse) {
    eng::EventSystem::Current()->Focus().Prefer(&Field(), true);
    Key("enter");
    ASSERT_TRUE(Field().IsEditing());
    Type("m");
    Key("m");  // the mute key, typed into the name
    Key("tab");
    EXPECT_FALSE(eng::AudioSource::Muted()) << "M typed into the field mutes nothing";
    EXPECT_TRUE(Field().IsEditing()) << "Tab does not move the focus away while typing";
    EXPECT_EQ(eng::EventSystem::Current()->Focus().Focused(), &Field());
    ASSERT_TRUE(game.RunVerb("pad b down"));  // the pad's back cancels the edit
    game.Step();
    EXPECT_FALSE(Field().IsEditing());
    EXPECT_TRUE(PageOpen());
}

TEST_F(NameFieldTest, TheCompositionShowsUnderlinedAtTheCaretUntilCommitted) {
    ASSERT_TRUE(game.RunVerb("press FieldOnlineName"));
    Type("A");
    ASSERT_TRUE(game.RunVerb("text compose 1 " + app::EscapeText("にほ")));
    game.Step();
    EXPECT_EQ(Shown(), "Aにほ");
    EXPECT_EQ(Field().GetText(), "A") << "composed text is not the name yet";
    eng::Object* underline = game.Find("UnderlineOnlineName");
    eng::Object* caret = game.Find("CaretOnlineName");
    ASSERT_TRUE(underline->ActiveInHierarchy());
    ASSERT_TRUE(caret->ActiveInHierarchy());
    const eng::UiBox line = eng::UiRect::ReferenceRectOf(*underline);
    const eng::UiBox at = eng::UiRect::ReferenceRectOf(*caret);
    EXPECT_GT(line.width, 20) << "the underline spans the composed characters";
    EXPECT_GT(at.Center().x, line.x) << "the caret is inside the composition (its cursor)";
    EXPECT_LT(at.Center().x, line.Right());
    Key("backspace");  // the input method's own while it composes
    EXPECT_EQ(Shown(), "Aにほ");

    Type("日本");
    EXPECT_EQ(Shown(), "A日本");
    EXPECT_FALSE(underline->ActiveInHierarchy());
    EXPECT_GT(eng::UiRect::ReferenceRectOf(*caret).Center().x, at.Center().x);
}

TEST_F(NameFieldTest, ARefusedNameSaysWhyInThePlayersLanguageAndIsNotSaved) {
    struct Case {
        Languages language;
        void (UIScript::*choose)();  // the language panel's toggle
        std::string typed;
        Problem problem;
    } const cases[] = {
        {Languages::Russian, &UIScript::OnChkRussianValueChanged, " Ann", Problem::EdgeSpace},
        {Languages::Chinese, &UIScript::OnChkChinaValueChanged, "", Problem::Empty},
        {Languages::German, &UIScript::OnChkGermanValueChanged, "A\u200BB", Problem::Invisible},
        {Languages::Hindi, &UIScript::OnChkHindiValueChanged, "A\u00A0B", Problem::Invisible},
        {Languages::Korean, &UIScript::OnChkKoreanValueChanged, "Ann ", Problem::EdgeSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        (game.Ui()->*c.choose)();
        game.Step();
        ASSERT_TRUE(game.RunVerb("press FieldOnlineName"));
        ClearField();
        if (!c.typed.empty()) Type(c.typed);
        Key("enter");
        EXPECT_TRUE(Field().IsEditing()) << "left to be mended";
        EXPECT_EQ(Label("TextOnlineNameNote"), NameTexts::Refusal(c.language, c.problem));
        EXPECT_EQ(SavedName(), "");
        Key("escape");
    }
    // A press elsewhere offers the text too; refused there, the old name comes back.
    ASSERT_TRUE(game.RunVerb("press FieldOnlineName"));
    Type(" ");
    ASSERT_TRUE(game.RunVerb("pointer down 5 5"));
    ASSERT_TRUE(game.RunVerb("pointer up 5 5"));
    game.Step();
    EXPECT_FALSE(Field().IsEditing());
    EXPECT_EQ(Field().GetText(), Online()->Settings().name);
}

}  // namespace
