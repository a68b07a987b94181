#pragma once
// The texts of the online-scores page of the settings in every language: its button
// and title, the switch, the name and the service shown, and what is sent where.

#include <string>
#include <vector>

#include "game/SettingsManager.h"

struct OnlineTexts {
    const char* title;    // the settings' button and the page's title
    const char* toggle;   // the switch
    const char* name;     // "{name}": the name shown on the boards; filled with "", the
                          // caption of the name's field
    const char* server;   // "{server}": the service's address
    const char* privacy;  // what is sent, where, and how to have it removed
    const char* close;

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const OnlineTexts& Of(SettingsManager::Languages language);
    // `text` with "{name}" or "{server}" filled in.
    static std::string Fill(const char* text, const std::string& value);
    // Every text a language shows here, at its widest (the font subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
