// The online-scores page of the settings: off until the player turns it on, the proposed
// call sign and the service shown, the back key, and its texts fitted in eight languages.
#include "ui/OnlinePanelS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/input/Input.h"
#include "support/LogCapture.h"
#include "ui/NameTexts.h"
#include "ui/OnlineTexts.h"
#include "ui/TextFit.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Languages = SettingsManager::Languages;

bool Shows(const test::UiScene& s, const std::string& panel) {
    const std::vector<std::string> v = s.Visible();
    return std::find(v.begin(), v.end(), panel) != v.end();
}

class OnlinePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(Languages::English);
    }
    void TearDown() override { OnlineSettings::SetSessionServer(""); }
    test::LogCapture log;
};

TEST_F(OnlinePanelTest, OffUntilTurnedOnThenTheCallSignAndTheSessionsServiceShow) {
    OnlineSettings::SetSessionServer("http://127.0.0.1:8018");
    test::UiScene s;
    OnlinePanelS* online = s.root->Get<OnlinePanelS>();
    ASSERT_NE(online, nullptr);
    EXPECT_FALSE(online->Settings().enabled);
    s.Press("btnSettings");
    s.Press("ButtonOnline");
    EXPECT_TRUE(Shows(s, "PanelOnline"));
    EXPECT_EQ(s.Label("TextOnlineName"), "Your name on the boards: ");
    EXPECT_EQ(s.Label("TextFieldOnlineName"), "") << "no name until one is proposed";
    EXPECT_EQ(s.Label("TextOnlineServer"), "Service: http://127.0.0.1:8018");
    EXPECT_TRUE(online->Settings().install.empty()) << "no secret is made while off";

    s.Tap("ToggleOnline", true);
    EXPECT_TRUE(online->Settings().enabled);
    const std::string name = online->Settings().name;
    EXPECT_EQ(name, OnlineSettings::ProposeCallSign(online->Settings().install));
    EXPECT_EQ(s.Label("TextFieldOnlineName"), name) << "the call sign, ready to be edited";
    EXPECT_TRUE(log.Contains("kept for this session only")) << "the store is in memory here";

    s.Tap("ToggleOnline", false);
    EXPECT_FALSE(online->Settings().enabled);
    EXPECT_EQ(online->Settings().name, name) << "the name stays for the next time";

    s.Ui().OnBackKey();
    EXPECT_FALSE(Shows(s, "PanelOnline"));
    EXPECT_TRUE(Shows(s, "PanelSettings")) << "the back key closes the page, not the settings";
}

// The widest names a board takes, and names players have, in each script the languages
// use: drawn whole though no text of the game holds them. The browser's first fonts keep the
// alphabets but not the common hanzi and Hangul syllables (too large for the page's first
// load), so there those names are not asked of them.
std::vector<std::string> NameSamples(const std::string& widest) {
    std::vector<std::string> names = {widest,          "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "क्षक्षक्षक्षक्षक्ष",
                                      "Ярослав Щукин", "Łukasz Ðorđe",     "आरव ऋषि",
                                      "José Ñúñez",    "さくら カタカナ",  "ㅎㅏㄴ"};
#if !defined(__EMSCRIPTEN__)
    for (const char* name : {"赢赢赢赢赢赢赢赢赢赢赢赢赢赢赢赢", "뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔뷔",
                             "张伟 王芳 李娜", "김민준 박서연"})
        names.push_back(name);
#endif
    return names;
}

TEST(OnlineTextsTest, EveryTextIsDrawnWholeAndFitsItsLabelInEveryLanguage) {
    test::ExpectEveryLanguageFits(
        [](Languages language) {
            const OnlineTexts& t = OnlineTexts::Of(language);
            const std::string widest(OnlineSettings::MaxNameCharacters, 'W');
            return test::ShownTexts{
                {"TextButtonOnline", {t.title}},
                {"TextOnlineTitle", {t.title}},
                {"TextOnlineToggle", {t.toggle}},
                {"TextOnlineName", {OnlineTexts::Fill(t.name, "")}},
                // The widest names a board takes, and names players have, in each script
                // the languages use: drawn whole though no text of the game holds them.
                {"TextFieldOnlineName", NameSamples(widest)},
                {"TextOnlineNameNote", NameTexts::All(language)},
                {"TextOnlineServer", {OnlineTexts::Fill(t.server, OnlineSettings::DefaultServer)}},
                {"TextOnlinePrivacy", {t.privacy}},
                {"TextOnlineClose", {t.close}},
            };
        },
        true);
}

}  // namespace
