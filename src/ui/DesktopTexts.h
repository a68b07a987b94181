#pragma once
// The texts of the desktop's own controls in every language: the quit question, the
// settings' fullscreen switch and Controls page, and the short notes the game shows (a link
// handed to the browser, the sound muted). Phones and browsers show none of them.

#include <array>
#include <string>
#include <vector>

#include "engine/input/KeyBindings.h"
#include "engine/input/KeyInput.h"
#include "game/SettingsManager.h"

struct DesktopTexts {
    const char* quitQuestion;  // the back key on the main menu
    const char* quitYes;
    const char* quitNo;
    const char* fullscreen;  // the settings' switch
    const char* controls;    // the settings' button and the page's title
    const char* keyboard;    // the page's two columns
    const char* gamepad;
    std::array<const char*, size_t(eng::Action::Count)> actions;  // by eng::Action
    const char* pressKey;        // on the button waiting for a new key
    const char* pressButton;     // on the button waiting for a new pad button
    const char* alreadyUsedFor;  // "{key}" is bound to "{action}" already
    const char* keepsItsUse;     // "{key}" has a use of its own
    const char* resetDefaults;
    const char* gameKeys;  // under the list: the keys the game keeps (M, F11)
    const char* close;
    const char* linkOpened;
    const char* linkFailed;
    const char* soundOff;
    const char* soundOn;
    const char* dpad;  // "{dpad} ↑": the pad's direction buttons

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const DesktopTexts& Of(SettingsManager::Languages language);

    // What a key cap or a pad button says on the Controls page.
    static std::string KeyCap(eng::Key key);
    static std::string PadCap(eng::PadButton button, SettingsManager::Languages language);
    // The keys of an action as the page lists them ("↑ / W").
    static std::string KeysText(eng::Action action);
    // "{key}" and "{action}" filled in.
    static std::string Fill(std::string text, const std::string& key, const std::string& action);

    // Every text a language shows with these controls, the key caps included (the font
    // subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
