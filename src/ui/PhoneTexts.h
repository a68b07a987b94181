#pragma once
// The texts of the interface's phone parts, in every language: the vibration
// setting's caption and the card that asks for a phone held sideways to be turned upright.

#include "game/SettingsManager.h"

struct PhoneTexts {
    const char* vibration;
    const char* turnTitle;
    const char* turnBody;

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without
    // one (0 before the interface's first frame).
    static const PhoneTexts& Of(SettingsManager::Languages language);
};
