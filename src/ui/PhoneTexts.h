#pragma once
// The texts of the interface's phone parts, in its eight languages: the vibration
// setting's caption and the card that asks for a phone held sideways to be turned upright.

#include "game/SettingsManager.h"

struct PhoneTexts {
    const char* vibration;
    const char* turnTitle;
    const char* turnBody;

    // English for a value outside 1..8 (0 before the interface's first frame).
    static const PhoneTexts& Of(SettingsManager::Languages language);
};
