// The advertising stand-in's screens speak the interface's language.
#include "ui/AdStandInTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/SettingsManager.h"
#include "support/LogCapture.h"
#include "ui/UiScene.h"

namespace {

using L = SettingsManager::Languages;

TEST(AdStandInTextsTest, EveryLanguageHandsTheServiceItsOwnTexts) {
    test::LogCapture log;
    struct Case {
        L language;
        const char* videoTitle;
    };
    const Case cases[] = {
        {L::Russian, "Видео с наградой"},
        {L::English, "Rewarded video"},
        {L::Chinese, "奖励视频"},
        {L::Korean, "보상형 동영상"},
        {L::Spanish, "Vídeo con recompensa"},
        {L::German, "Video mit Belohnung"},
        {L::Hindi, "इनाम वाला वीडियो"},
        {L::Portuguese, "Vídeo com recompensa"},
    };
    // A set keeps one entry for equal texts, so two languages that share a line, such as one left
    // untranslated, make it smaller than the number of cases.
    std::set<std::string> lines, bodies;
    for (const Case& c : cases) {
        SCOPED_TRACE(SettingsManager::LanguageName(c.language));
        // The order matters: the wipe removes what the previous turn saved, the language is stored
        // after it, and only then is the scene built, so that it comes up in that language.
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(c.language);
        test::UiScene s;
        // The reference belongs to the scene of this turn, so the texts that are compared later
        // are copied into the sets.
        const eng::AdServiceTexts& texts = s.Ads()->texts;
        EXPECT_EQ(texts.videoTitle, c.videoTitle);
        // The close buttons and the page's title are the interface's own captions.
        EXPECT_EQ(texts.close, s.Label("TextButtonCloseAuthors"));
        EXPECT_EQ(texts.moreGamesTitle, s.Label("TextbtnMoreGames"));
        EXPECT_EQ(texts.bannerTitle, "VELKARO");
        lines.insert(texts.bannerLine);
        bodies.insert(texts.moreGamesBody);
    }
    EXPECT_EQ(lines.size(), std::size(cases));
    EXPECT_EQ(bodies.size(), std::size(cases));
}

}  // namespace
