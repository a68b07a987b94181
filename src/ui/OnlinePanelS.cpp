/*
 * Keeps one copy of the online settings in step with the page's controls and the settings file.
 * Start loads the copy and hooks up the name field; the toggle, an accepted name and RenewSecret
 * each change the copy first and save it after, so a failed save is logged and the change still
 * holds for the session. WriteTexts redraws the labels from that copy, and the handlers call it
 * again with the remembered language after a change.
 */
#include "ui/OnlinePanelS.h"

#include <filesystem>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "ui/NameTexts.h"
#include "ui/OnlineTexts.h"
#include "util/MultiExtender.h"

namespace {

void SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (auto* t = label ? label->Get<eng::Text>() : nullptr) t->text = text;
}

eng::TextField* NameField(const eng::Ref<eng::Object>& field) {
    return field ? field->Get<eng::TextField>() : nullptr;
}

}  // namespace

std::string OnlinePanelS::Folder() {
    const std::string& file = eng::PreferenceStore::Instance().FilePath();
    // A preference file "data/prefs" gives "data"; a bare file name has no parent folder and gives
    // "", as a store in memory does.
    return file.empty() ? "" : std::filesystem::path(file).parent_path().string();
}

void OnlinePanelS::Start() {
    _settings = OnlineSettings::Load(Folder());
    if (eng::TextField* field = NameField(FieldOnlineName)) {
        field->SetText(_settings.name);
        // The callback captures this component, so it must not be called after the component is
        // gone.
        field->onCommit = [this](const std::string& name) { return OnNameCommit(name); };
    }
    if (PanelOnline) PanelOnline->SetActive(false);
}

bool OnlinePanelS::IsOpen() const {
    return PanelOnline && PanelOnline->ActiveInHierarchy();
}

bool OnlinePanelS::OnNameCommit(const std::string& name) {
    // Kept in a member, not a local, so that WriteNameNote can write the same refusal again when
    // the language changes.
    _nameProblem = OnlineSettings::NameProblemOf(name);
    if (_nameProblem != OnlineSettings::NameProblem::None) {
        _nameNote = NameNote::Refused;
        WriteNameNote();
        return false;
    }
    // Offering the current name again does not write the file. If a refusal came just before,
    // _nameNote is still Refused, but _nameProblem is now None, whose text is "", so the old
    // refusal disappears.
    if (name != _settings.name) {
        _settings.name = name;
        // After a failed save the note stays empty instead of claiming the name was saved, though
        // the name is in use.
        _nameNote = Save() ? NameNote::Saved : NameNote::None;
    }
    WriteTexts(_language);
    return true;
}

bool OnlinePanelS::Save() {
    std::string error;
    if (_settings.Save(Folder(), error)) return true;
    Assets::MultiExtender::Log("OnlinePanelS: the choice is kept for this session only (" + error +
                               ")");
    return false;
}

void OnlinePanelS::WriteNameNote() {
    const char* note = _nameNote == NameNote::Saved ? NameTexts::Of(_language).saved
                       : _nameNote == NameNote::Refused
                           ? NameTexts::Refusal(_language, _nameProblem)
                           : "";
    SetLabel(TextOnlineNameNote, note);
}

void OnlinePanelS::OnButtonOnlineOpen() {
    // A note from the last visit to the page does not greet the player again.
    _nameNote = NameNote::None;
    // Set without notifying: showing the current state must not run OnToggleOnlineValueChanged,
    // which would save again.
    if (auto* toggle = ToggleOnline ? ToggleOnline->Get<eng::Toggle>() : nullptr)
        toggle->SetIsOnWithoutNotify(_settings.enabled);
    WriteTexts(_language);
    if (PanelOnline) PanelOnline->SetActive(true);
}

void OnlinePanelS::OnButtonOnlineClose() {
    if (eng::TextField* field = NameField(FieldOnlineName)) field->Cancel();
    if (PanelOnline) PanelOnline->SetActive(false);
}

void OnlinePanelS::OnToggleOnlineValueChanged(bool on) {
    // Turning off clears only the flag, so the name is still there for the next time.
    if (on)
        _settings.TurnOn();
    else
        _settings.enabled = false;
    Save();
    // Turning on proposes a call sign when there was no name.
    if (eng::TextField* field = NameField(FieldOnlineName); field && !field->IsEditing())
        field->SetText(_settings.name);
    WriteTexts(_language);
}

void OnlinePanelS::RenewSecret() {
    _settings.RenewSecret();
    std::string error;
    // Saves directly rather than through Save, so that the log line speaks of the secret and not
    // of the choice.
    if (!_settings.Save(Folder(), error))
        Assets::MultiExtender::Log("OnlinePanelS: the new secret is kept for this session only (" +
                                   error + ")");
}

bool OnlinePanelS::OnBackKey() {
    // False passes the press on: UIScript then tries the game and the other panels.
    if (!IsOpen()) return false;
    OnButtonOnlineClose();
    return true;
}

void OnlinePanelS::WriteTexts(SettingsManager::Languages language) {
    // Stored before anything is written, because WriteNameNote reads _language and not the
    // parameter.
    _language = language;
    const OnlineTexts& t = OnlineTexts::Of(language);
    SetLabel(TextButtonOnline, t.title);
    SetLabel(TextOnlineTitle, t.title);
    SetLabel(TextOnlineToggle, t.toggle);
    // The caption of the name field: the text that named the name, without it.
    SetLabel(TextOnlineName, OnlineTexts::Fill(t.name, ""));
    WriteNameNote();
    SetLabel(TextOnlineServer, OnlineTexts::Fill(t.server, _settings.Server()));
    SetLabel(TextOnlinePrivacy, t.privacy);
    SetLabel(TextOnlineClose, t.close);
}
