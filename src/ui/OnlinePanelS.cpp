#include "ui/OnlinePanelS.h"

#include <filesystem>

#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/OnlineTexts.h"
#include "util/MultiExtender.h"

namespace {

void SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (auto* t = label ? label->Get<eng::Text>() : nullptr) t->text = text;
}

}  // namespace

std::string OnlinePanelS::Folder() {
    const std::string& file = eng::PreferenceStore::Instance().FilePath();
    return file.empty() ? "" : std::filesystem::path(file).parent_path().string();
}

void OnlinePanelS::Start() {
    _settings = OnlineSettings::Load(Folder());
    if (PanelOnline) PanelOnline->SetActive(false);
}

bool OnlinePanelS::IsOpen() const {
    return PanelOnline && PanelOnline->ActiveInHierarchy();
}

void OnlinePanelS::OnButtonOnlineOpen() {
    if (auto* toggle = ToggleOnline ? ToggleOnline->Get<eng::Toggle>() : nullptr)
        toggle->SetIsOnWithoutNotify(_settings.enabled);
    WriteTexts(_language);
    if (PanelOnline) PanelOnline->SetActive(true);
}

void OnlinePanelS::OnButtonOnlineClose() {
    if (PanelOnline) PanelOnline->SetActive(false);
}

void OnlinePanelS::OnToggleOnlineValueChanged(bool on) {
    if (on)
        _settings.TurnOn();
    else
        _settings.enabled = false;
    std::string error;
    if (!_settings.Save(Folder(), error))
        Assets::MultiExtender::Log("OnlinePanelS: the choice is kept for this session only (" +
                                   error + ")");
    WriteTexts(_language);
}

void OnlinePanelS::RenewSecret() {
    _settings.RenewSecret();
    std::string error;
    if (!_settings.Save(Folder(), error))
        Assets::MultiExtender::Log("OnlinePanelS: the new secret is kept for this session only (" +
                                   error + ")");
}

bool OnlinePanelS::OnBackKey() {
    if (!IsOpen()) return false;
    OnButtonOnlineClose();
    return true;
}

void OnlinePanelS::WriteTexts(SettingsManager::Languages language) {
    _language = language;
    const OnlineTexts& t = OnlineTexts::Of(language);
    SetLabel(TextButtonOnline, t.title);
    SetLabel(TextOnlineTitle, t.title);
    SetLabel(TextOnlineToggle, t.toggle);
    SetLabel(TextOnlineName,
             OnlineTexts::Fill(t.name, _settings.name.empty() ? "—" : _settings.name));
    SetLabel(TextOnlineServer, OnlineTexts::Fill(t.server, _settings.Server()));
    SetLabel(TextOnlinePrivacy, t.privacy);
    SetLabel(TextOnlineClose, t.close);
}
