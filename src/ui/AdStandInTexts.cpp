#include "ui/AdStandInTexts.h"

#include "ui/LanguagePack.h"

eng::AdServiceTexts AdStandInTexts(SettingsManager::Languages language, const char* close,
                                   const char* moreGames) {
    eng::AdServiceTexts texts;
    texts.bannerTitle = "VELKARO";  // the house banner is the game's own
    const AdStandInText& t = Pack(language).adStandIn;
    texts.bannerLine = t.bannerLine;
    texts.videoTitle = t.videoTitle;
    texts.videoSubtitle = t.videoSubtitle;
    texts.videoHint = t.videoHint;
    texts.moreGamesBody = t.moreGamesBody;
    // A null caption leaves the text that AdServiceTexts starts with.
    if (close) texts.close = close;
    if (moreGames) texts.moreGamesTitle = moreGames;
    return texts;
}
