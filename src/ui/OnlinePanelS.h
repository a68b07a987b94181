#pragma once
// The online-scores page of the settings: its switch (off until the player turns it on),
// the name the boards show (a proposed call sign until the player has another), the
// service's address, and what is sent where. The choice is kept in the data folder
// (OnlineSettings); with the store in memory only, it lasts for the session.
//
// Lives on the interface's root, next to UIScript, which calls OnBackKey and WriteTexts; the
// scene sets the references below.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/OnlineSettings.h"
#include "game/SettingsManager.h"

class OnlinePanelS : public eng::Component {
public:
    eng::Ref<eng::Object> ButtonOnline, TextButtonOnline;
    eng::Ref<eng::Object> PanelOnline, TextOnlineTitle, ToggleOnline, TextOnlineToggle,
        TextOnlineName, TextOnlineServer, TextOnlinePrivacy, TextOnlineClose;
    // The name field (an eng::TextField), its text, and the note under it.
    eng::Ref<eng::Object> FieldOnlineName, TextFieldOnlineName, TextOnlineNameNote;

    // Handlers bound to the controls.
    void OnButtonOnlineOpen();
    void OnButtonOnlineClose();
    void OnToggleOnlineValueChanged(bool on);
    // The name field offers `name` (Enter, or a press elsewhere): saved when the boards take
    // it, else refused with the reason in the player's language and left to be mended.
    bool OnNameCommit(const std::string& name);

    // The back key: true when it closed the page.
    bool OnBackKey();
    bool IsOpen() const;
    void WriteTexts(SettingsManager::Languages language);

    const OnlineSettings& Settings() const { return _settings; }
    // After the service forgot this install ("forget me", ForgetMeS): a fresh secret, saved.
    void RenewSecret();

protected:
    // Reads the choice from the data folder.
    void Start() override;

private:
    // The folder of the preference file, or "" when the store lives in memory.
    static std::string Folder();

    // Writes the settings; false, with a log line, when they last for the session only.
    bool Save();
    void WriteNameNote();

    OnlineSettings _settings;
    SettingsManager::Languages _language = SettingsManager::Languages::English;
    // What the note under the name says: nothing, a saved name, or a refusal.
    enum class NameNote { None, Saved, Refused };
    NameNote _nameNote = NameNote::None;
    OnlineSettings::NameProblem _nameProblem = OnlineSettings::NameProblem::None;
};
