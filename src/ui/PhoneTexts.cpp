/*
 * Hands out the phone parts' texts from a language's pack.
 */
#include "ui/PhoneTexts.h"

#include "ui/LanguagePack.h"

const PhoneTexts& PhoneTexts::Of(SettingsManager::Languages language) {
    return Pack(language).phone;
}
