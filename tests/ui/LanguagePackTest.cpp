// The language packs: every language the game names has one complete pack, a number
// without one reads as English, and the language panel offers every pack, laid out inside
// its card, each toggle applying its own language.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/UiRect.h"
#include "game/SettingsManager.h"
#include "support/LogCapture.h"
#include "ui/LanguagePack.h"
#include "ui/UiScene.h"

namespace {

using Languages = SettingsManager::Languages;

struct Member {
    Languages language;
    const char* name;
};

#define VELKARO_TEST_MEMBER(member, value) {Languages::member, #member},
const Member kMembers[] = {VELKARO_LANGUAGES(VELKARO_TEST_MEMBER)};
#undef VELKARO_TEST_MEMBER

// The text pointers of a text struct, every one of its members (they are all texts).
template <class T>
std::array<const char*, sizeof(T) / sizeof(const char*)> TextsOf(const T& texts) {
    static_assert(sizeof(T) % sizeof(const char*) == 0);
    // memcpy: the browser build's standard library has no std::bit_cast.
    std::array<const char*, sizeof(T) / sizeof(const char*)> pointers;
    std::memcpy(pointers.data(), &texts, sizeof(T));
    return pointers;
}

// Which texts of a pack a file left out (a designated initializer may skip a member).
std::vector<std::string> MissingTexts(const LanguagePack& p) {
    std::vector<std::string> missing;
    auto check = [&missing](const char* part, const auto& texts) {
        const auto pointers = TextsOf(texts);
        for (size_t i = 0; i < pointers.size(); ++i)
            if (!pointers[i] || !*pointers[i])
                missing.push_back(std::string(part) + " #" + std::to_string(i));
    };
    check("labels", p.labels);
    check("desktop", p.desktop);
    check("phone", p.phone);
    check("daily", p.daily);
    check("online", p.online);
    check("boards", p.boards);
    check("runResult", p.runResult);
    check("forgetMe", p.forgetMe);
    check("name", p.name);
    check("controlsHint", p.controlsHint);
    check("adStandIn", p.adStandIn);
    if (!p.nativeName || !*p.nativeName) missing.push_back("nativeName");
    if (!p.toggleName || !*p.toggleName) missing.push_back("toggleName");
    return missing;
}

TEST(LanguagePack, EveryLanguageHasOneCompletePackOfItsOwn) {
    ASSERT_EQ(LanguagePacks().size(), std::size(kMembers));
    std::set<std::string> toggles, ownNames;
    int previous = 0;
    for (const Member& m : kMembers) {
        ASSERT_TRUE(HasPack(m.language)) << m.name;
        const LanguagePack& pack = Pack(m.language);
        EXPECT_EQ(pack.language, m.language) << m.name << "'s file names another language";
        EXPECT_EQ(SettingsManager::LanguageName(m.language), m.name);
        EXPECT_EQ(MissingTexts(pack), std::vector<std::string>{}) << m.name;
        EXPECT_TRUE(toggles.insert(pack.toggleName).second) << m.name << ": " << pack.toggleName;
        EXPECT_TRUE(ownNames.insert(pack.nativeName).second) << m.name << ": " << pack.nativeName;
        // A stored number is a language's for good: none is taken twice, Unknown's neither.
        EXPECT_GT(int(m.language), previous) << m.name;
        EXPECT_NE(m.language, Languages::Unknown);
        previous = int(m.language);
    }
    for (size_t i = 0; i < std::size(kMembers); ++i)
        EXPECT_EQ(LanguagePacks()[i]->language, kMembers[i].language) << "pack " << i;
}

TEST(LanguagePack, ANumberWithoutAPackReadsAsEnglish) {
    for (int value : {0, int(Languages::Unknown), 42, -1}) {
        EXPECT_FALSE(HasPack(Languages(value))) << value;
        EXPECT_EQ(Pack(Languages(value)).language, Languages::English) << value;
    }
}

class LanguagePanelTest : public ::testing::Test {
protected:
    void SetUp() override { test::UiScene::FreshInstall(); }
    test::LogCapture log;
};

// Every pack's toggle is on the panel with the language's own name, inside the card and
// above its close button, and picking it shows the interface in that language.
TEST_F(LanguagePanelTest, EveryPackHasAToggleInsideTheCardThatAppliesIt) {
    test::UiScene s;
    s.Press("btnSettings");
    s.Press("ButtonLang");
    const eng::Object* card = s.Find("PanelLanguageCard");
    const eng::Object* close = s.Find("ButtonLanguageClose");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(close, nullptr);
    const eng::UiBox cardBox = eng::UiRect::ReferenceRectOf(*card);
    const eng::UiBox closeBox = eng::UiRect::ReferenceRectOf(*close);
    EXPECT_GE(cardBox.y, 0.0f);
    EXPECT_LE(cardBox.y + cardBox.height, 1920.0f);
    float previousBottom = cardBox.y + cardBox.height;
    for (const LanguagePack* pack : LanguagePacks()) {
        const std::string name = SettingsManager::LanguageName(pack->language);
        const eng::Object* row = s.Find(pack->toggleName);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(s.Label(std::string("Text") + pack->toggleName), pack->nativeName);
        const eng::UiBox box = eng::UiRect::ReferenceRectOf(*row);
        EXPECT_GE(box.x, cardBox.x) << name;
        EXPECT_LE(box.Right(), cardBox.Right()) << name;
        EXPECT_LE(box.y + box.height, previousBottom) << name << " overlaps the row above";
        EXPECT_GE(box.y, closeBox.y + closeBox.height) << name << " runs into the close button";
        previousBottom = box.y;

        s.Tap(pack->toggleName, true);
        EXPECT_EQ(s.Language(), name);
        EXPECT_EQ(s.Label("TextbtnNewGame"), pack->labels.newGame) << name;
    }
}

}  // namespace
