#pragma once
// The texts of the name field on the online-scores page in every language: a name
// saved, and why a name is refused, one text for each of the service's reasons.

#include <string>
#include <vector>

#include "game/OnlineSettings.h"
#include "game/SettingsManager.h"

struct NameTexts {
    const char* saved;
    const char* empty;
    const char* tooLong;    // the cap of 16 characters in figures
    const char* notText;    // a character that cannot be text at all
    const char* invisible;  // format, invisible or private-use characters, odd spaces
    const char* edgeSpace;

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const NameTexts& Of(SettingsManager::Languages language);
    // What the note under the field says about `problem` ("" for none).
    static const char* Refusal(SettingsManager::Languages language,
                               OnlineSettings::NameProblem problem);
    // Every text a language shows here (the font subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
