#pragma once
// The daily challenge on the main menu: its button, under the menu's other buttons, opens a
// card with the day's date, what a daily run is and the best score of the day; its start
// button starts the run (GameS::StartDailyChallenge) as the mode buttons start a game.
//
// Lives on the interface's root, next to UIScript, which calls OnBackKey and WriteTexts; the
// scene sets the references below.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/SettingsManager.h"

class DailyPanelS : public eng::Component {
public:
    eng::Ref<eng::Object> ButtonDaily, TextButtonDaily;
    eng::Ref<eng::Object> PanelDaily, TextDailyTitle, TextDailyDate, TextDailyRules, TextDailyBest,
        TextDailyStart, TextDailyClose;

    // Handlers bound to the controls.
    void OnButtonDailyOpen();
    void OnButtonDailyStart();
    void OnButtonDailyClose();

    // The back key: true when it closed the card.
    bool OnBackKey();
    bool IsOpen() const;
    // Every label in the language; the card's date and best as they are now.
    void WriteTexts(SettingsManager::Languages language);

protected:
    void Start() override;

private:
    SettingsManager::Languages _language = SettingsManager::Languages::English;
};
