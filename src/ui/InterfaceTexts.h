#pragma once
// The text structs of the interface's own labels, the controls hint and the advertising
// stand-in: one of each in every language pack (ui/LanguagePack.h).

#include <array>

struct ModeText {
    const char* name;
    const char* description;
};

// The menu's, settings' and death panel's labels, the start buttons, the in-game texts and
// what differs in the authors text. Texts are quoted exactly, trailing blanks included.
struct InterfaceTexts {
    // Labels.
    const char* closeAuthors;
    const char* music;
    const char* sound;
    const char* lang;
    const char* closeSettings;
    const char* gameContinue;
    const char* newGame;
    const char* settings;
    const char* authors;
    const char* levelContinue;
    const char* levelRestart;
    const char* selectGameMode;
    const char* cancelNewGame;
    const char* feedback;
    const char* closeLanguage;
    const char* moreGames;
    const char* settingsButtonLang;
    // The death panel's two questions.
    const char* pnlContinue;
    const char* pnlNewGame;
    // The start buttons.
    const char* highscore;
    ModeText relax;
    ModeText challenge;
    ModeText hardcore;
    // In-game texts, by TextItemTypes.
    std::array<const char*, 4> inGame;
    // The authors text: what differs between languages.
    const char* authorLine;
    const char* soundLibrary;
    const char* linkWord;
    const char* licenceWord;
};

// The controls hint: the title and one line per kind of device.
struct ControlsHintTexts {
    const char* title;
    const char* keyboard;
    const char* mouse;
    const char* touch;
    const char* gamepad;
};

// The desktop advertising stand-in's screens. The mode names are the interface's own.
struct AdStandInText {
    const char* bannerLine;
    const char* videoTitle;
    const char* videoSubtitle;
    const char* videoHint;
    const char* moreGamesBody;
};
