#pragma once
// A language pack: everything one language says, in one file per language (src/ui/lang),
// and the registry of the packs in the order of SettingsManager::Languages.
//
// A new language is its member in VELKARO_LANGUAGES (game/SettingsManager.h) and its pack
// file, src/ui/lang/<Name>.cpp, defining `const LanguagePack <Name>Pack`. The language
// panel, the font subset and the fit tests take every registered pack.

#include <span>

#include "game/SettingsManager.h"
#include "ui/BoardsTexts.h"
#include "ui/DailyTexts.h"
#include "ui/DesktopTexts.h"
#include "ui/ForgetMeTexts.h"
#include "ui/InterfaceTexts.h"
#include "ui/NameTexts.h"
#include "ui/OnlineTexts.h"
#include "ui/PhoneTexts.h"
#include "ui/RunResultTexts.h"

struct LanguagePack {
    SettingsManager::Languages language;
    const char* nativeName;  // the language panel's caption for it, in its own words
    const char* toggleName;  // the panel's toggle for it ("ChkGerman")
    InterfaceTexts labels;
    DesktopTexts desktop;
    PhoneTexts phone;
    DailyTexts daily;
    OnlineTexts online;
    BoardsTexts boards;
    RunResultTexts runResult;
    ForgetMeTexts forgetMe;
    NameTexts name;
    ControlsHintTexts controlsHint;
    AdStandInText adStandIn;
};

#define VELKARO_DECLARE_LANGUAGE_PACK(member, value) extern const LanguagePack member##Pack;
VELKARO_LANGUAGES(VELKARO_DECLARE_LANGUAGE_PACK)
#undef VELKARO_DECLARE_LANGUAGE_PACK

// The pack of a language; English's for a value without one (0 before the interface's first
// frame, Unknown, a number from a damaged preference file).
const LanguagePack& Pack(SettingsManager::Languages language);
// Whether `language` has a pack of its own.
bool HasPack(SettingsManager::Languages language);
// Every pack, in the order of their values.
std::span<const LanguagePack* const> LanguagePacks();
