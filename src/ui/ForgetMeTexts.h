#pragma once
// The texts of "forget me" on the online scores' page, in every language: the button,
// the question it asks first, its two answers, and what came of the request.

#include <string>
#include <vector>

#include "game/SettingsManager.h"

struct ForgetMeTexts {
    const char* button;
    const char* question;
    const char* yes;
    const char* no;
    const char* working;
    const char* done;
    const char* unreachable;
    const char* refused;

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const ForgetMeTexts& Of(SettingsManager::Languages language);
    // Every text a language shows (the font subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
