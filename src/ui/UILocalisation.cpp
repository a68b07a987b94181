// The operations of UIScript that apply a language: every label text, the mode texts for the
// start buttons, the four in-game texts and the authors text, from the language's pack.

#include <array>
#include <string>

#include "engine/ui/Text.h"
#include "game/SettingsManager.h"
#include "ui/AdStandInTexts.h"
#include "ui/BoardsPanelS.h"
#include "ui/DailyPanelS.h"
#include "ui/DesktopPanelsS.h"
#include "ui/LanguagePack.h"
#include "ui/OnlinePanelS.h"
#include "ui/UIScript.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;
using Languages = SettingsManager::Languages;

namespace {

// The game's own music and sounds: made for it, by its own studio, under one licence.
// The same in every language.
constexpr const char* kComposer = "VELKARO Studio";
// The short, readable summary of the licence; it follows linkWord under each song.
constexpr const char* kLicenceDeed = "https://creativecommons.org/licenses/by/4.0/";
// The full legal text of the same licence; it follows licenceWord under each song. If the licence
// changes, both addresses and kLicenceName have to change together.
constexpr const char* kLicenceLegalCode = "https://creativecommons.org/licenses/by/4.0/legalcode";
// No-break spaces keep the licence name on one line when a sound line wraps.
constexpr const char* kLicenceName = "CC\u00A0BY\u00A04.0";
// Printed in brackets after the composer on each sound line, in English whatever the language.
constexpr const char* kSoundOrigin = "synthesised in the game";
// The size is written out, so a fifth title needs the 4 raised as well. Raising it without adding
// a title would leave a null pointer, which AuthorsText cannot append. Each song adds three lines
// to the authors text.
constexpr std::array<const char*, 4> kSongTitles = {
    "Nebula Run",
    "Ion Storm",
    "Starlit Drift",
    "Crimson Comet",
};
// The same rule for the size holds here; each sound adds one line.
constexpr std::array<const char*, 8> kSoundTitles = {
    "Deep Explosion",     "Crackling Explosion", "Single Energy Ball", "Double Energy Ball",
    "Triple Energy Ball", "Laser Beam",          "Laser Pulse",        "Homing Rocket Launch",
};

// 26 lines: the author, an empty line, the music heading, three lines per song, an empty
// line, the sound heading, the sound-library sentence, one line per sound.
std::string AuthorsText(const InterfaceTexts& t) {
    const std::string nl = "\n";
    std::string s = std::string(t.authorLine) + nl + nl + t.music;
    for (const char* title : kSongTitles) {
        s += nl + "\"" + title + " - " + kComposer + "\"";
        s += nl + t.linkWord + " " + kLicenceDeed;
        s += nl + t.licenceWord + " " + kLicenceLegalCode;
    }
    s += nl + nl + t.sound;
    s += nl + t.soundLibrary;
    for (const char* title : kSoundTitles)
        s += nl + "\"" + title + "\" - " + kComposer + " (" + kSoundOrigin + ") " + kLicenceName;
    return s;
}

}  // namespace

// Every label text in this part of the interface is written through here. A label that is not set,
// or whose object has no text component, is skipped without a log line, so a layout may lack some
// labels and the others still get their texts.
void UIScript::SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (!label) return;
    // The text is copied into the component, so the caller's string, often a temporary, need not
    // outlive the call.
    if (eng::Text* t = MultiExtender::GetText(label)) t->text = text;
}

void UIScript::SetLanguage() {
    Languages language = SettingsManager::GetLanguage();
    // Unknown is also what a fresh install holds.
    if (language == Languages::Unknown) language = Languages::Chinese;
    // A number without a pack (a damaged preference file) reads as English.
    ApplyLanguage(Pack(language).language);
}

// This and the seven functions after it differ only in the language they pass on. They change what
// is shown and _language, but do not store the choice in SettingsManager, so a later SetLanguage
// returns to the stored one.
void UIScript::SetRussian() {
    ApplyLanguage(Languages::Russian);
}
void UIScript::SetEnglish() {
    ApplyLanguage(Languages::English);
}
void UIScript::SetChinese() {
    ApplyLanguage(Languages::Chinese);
}
void UIScript::SetKorean() {
    ApplyLanguage(Languages::Korean);
}
void UIScript::SetSpanish() {
    ApplyLanguage(Languages::Spanish);
}
void UIScript::SetGerman() {
    ApplyLanguage(Languages::German);
}
void UIScript::SetHindi() {
    ApplyLanguage(Languages::Hindi);
}
void UIScript::SetPortuguese() {
    ApplyLanguage(Languages::Portuguese);
}

void UIScript::ApplyLanguage(Languages language) {
    _language = language;
    const InterfaceTexts& t = Pack(language).labels;
    SetLabel(_textButtonCloseAuthors, t.closeAuthors);
    SetLabel(_TxtMusic, t.music);
    SetLabel(_TxtSound, t.sound);
    SetLabel(_TxtLang, t.lang);
    SetLabel(_TextButtonCloseSettings, t.closeSettings);
    SetLabel(_TextbtnGameContinue, t.gameContinue);
    SetLabel(_textbtnNewGame, t.newGame);
    SetLabel(_textbtnSettings, t.settings);
    SetLabel(_textbtnAuthors, t.authors);
    SetLabel(_TextbtnLevelContinue, t.levelContinue);
    SetLabel(_TextbtnLevelRestart, t.levelRestart);
    SetLabel(_TextPanelSelectGameMode, t.selectGameMode);
    SetLabel(_TextButtonCancelNewGame, t.cancelNewGame);
    SetLabel(_TextButtonFeedback, t.feedback);
    SetLabel(_TextButtonCloseLanguage, t.closeLanguage);
    SetLabel(_TextbtnMoreGames, t.moreGames);
    SetLabel(_TextSettingsButtonLang, t.settingsButtonLang);
    SetLabel(_TextpnlContinue, t.pnlContinue);
    SetLabel(_TextpnlNewGame, t.pnlNewGame);
    SetLabel(_TextPanelAuthors, AuthorsText(t));
    // The advertising service's own screens speak the same language.
    if (eng::AdService* ads = eng::AdService::Current())
        ads->SetTexts(AdStandInTexts(language, t.closeAuthors, t.moreGames));
    // And the desktop's own panels.
    if (DesktopPanelsS* desktop = GetObject().Get<DesktopPanelsS>()) desktop->WriteTexts(language);
    // And the daily challenge's.
    if (DailyPanelS* daily = GetObject().Get<DailyPanelS>()) daily->WriteTexts(language);
    // And the online-scores page's.
    if (OnlinePanelS* online = GetObject().Get<OnlinePanelS>()) online->WriteTexts(language);
    // And the boards'.
    if (BoardsPanelS* boards = GetObject().Get<BoardsPanelS>()) boards->WriteTexts(language);
}

void UIScript::WriteStartButtonTexts() {
    const InterfaceTexts& t = Pack(_language).labels;
    auto compose = [&t](const ModeText& mode, int best) {
        return std::string(mode.name) + "\n\n" + mode.description + "\n\n" + t.highscore +
               std::to_string(best);
    };
    SetLabel(_TextButtonStartRelax, compose(t.relax, SettingsManager::GetHighscoreRelax()));
    SetLabel(_TextButtonStartChallenge,
             compose(t.challenge, SettingsManager::GetHighscoreChallenge()));
    SetLabel(_TextButtonStartHardcore,
             compose(t.hardcore, SettingsManager::GetHighscoreHardcore()));
}

std::string UIScript::GetTranslatedText(TextItemTypes ttype) {
    int index = int(ttype);
    if (index < 0 || index > 3) {
        // Every member is inside 0..3, so a value out here has only its number for a name.
        MultiExtender::Log("GetTranslatedText: ERROR: ttype=" + std::to_string(index));
        return "";
    }
    return Pack(_language).labels.inGame[size_t(index)];
}
