/*
 * Reads the forget-me texts straight from a language's pack and copies all eight into strings for
 * callers needing every one.
 */
#include "ui/ForgetMeTexts.h"

#include "ui/LanguagePack.h"

using Languages = SettingsManager::Languages;

const ForgetMeTexts& ForgetMeTexts::Of(Languages language) {
    return Pack(language).forgetMe;
}

std::vector<std::string> ForgetMeTexts::All(Languages language) {
    const ForgetMeTexts& t = Of(language);
    return {t.button, t.question, t.yes, t.no, t.working, t.done, t.unreachable, t.refused};
}
