/*
 * Polls the device, the game and the interface's language each frame and brings the phone parts in
 * line with them, so nothing has to notify this component of a change.
 */
#include "ui/PhoneInterfaceS.h"

#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameS.h"
#include "game/Vibration.h"
#include "ui/PhoneTexts.h"
#include "ui/UIScript.h"

namespace {

void SetText(const eng::Ref<eng::Object>& o, const char* text) {
    if (eng::Text* t = o ? o->Get<eng::Text>() : nullptr) t->text = text;
}

void Show(const eng::Ref<eng::Object>& o, bool on) {
    // Update calls this each frame, so SetActive runs only when the state really differs.
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void PhoneInterfaceS::Start() {
    if (eng::Toggle* toggle = VibrationRow ? VibrationRow->Get<eng::Toggle>() : nullptr) {
        // Set without notifying, or the handler could write the value just read straight back.
        toggle->SetIsOnWithoutNotify(Vibration::IsOn());
    }
    Show(TurnCard, false);
}

void PhoneInterfaceS::OnChkVibrationValueChanged(bool on) {
    Vibration::SetOn(on);
}

void PhoneInterfaceS::Update() {
    UIScript* ui = UIScript::Instance();
    const SettingsManager::Languages language =
        ui ? ui->Language() : SettingsManager::Languages::English;
    if (language != _language) WriteTexts(language);
    Show(VibrationRow, eng::Device::CanVibrate());

    const bool sideways = eng::Device::HeldSideways();
    GameS* game = GameS::Instance();
    const bool playing = game && game->IsInGame && !game->IsPaused;
    // OnBtnMenuClick flips the menu panel, so a second call would close it again. The first call
    // also hides ButtonMenu, which makes this test fail on the next frame while the phone is still
    // sideways.
    if (sideways && playing && ui && ui->ButtonMenu && ui->ButtonMenu->ActiveSelf())
        ui->OnBtnMenuClick();
    Show(TurnCard, sideways);
}

void PhoneInterfaceS::WriteTexts(SettingsManager::Languages language) {
    _language = language;
    const PhoneTexts& texts = PhoneTexts::Of(language);
    SetText(VibrationCaption, texts.vibration);
    SetText(TurnTitle, texts.turnTitle);
    SetText(TurnBody, texts.turnBody);
}
