#pragma once
// The interface's parts for a phone: the vibration setting (a toggle in the settings,
// shown only where the device can vibrate) and the card asking for a phone held
// sideways to be turned upright (eng::Device::HeldSideways).
//
// While the phone is held sideways the card covers the screen, and a game being played
// is paused behind the menu as the menu button pauses it; turned upright again, the card
// goes and the paused game waits for the player. Their texts follow the interface's
// language, hidden or not (the font subset and the fit test read them).
//
// Lives on an always-active holder object of the interface.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/SettingsManager.h"

class PhoneInterfaceS : public eng::Component {
public:
    // The card over everything, with its two labels.
    eng::Ref<eng::Object> TurnCard;
    eng::Ref<eng::Object> TurnTitle;
    eng::Ref<eng::Object> TurnBody;
    // The settings' row with its eng::Toggle, and its caption.
    eng::Ref<eng::Object> VibrationRow;
    eng::Ref<eng::Object> VibrationCaption;

    // The vibration row's handler: switches the short vibrations on or off (saved).
    void OnChkVibrationValueChanged(bool on);

protected:
    void Start() override;
    void Update() override;

private:
    void WriteTexts(SettingsManager::Languages language);

    SettingsManager::Languages _language = SettingsManager::Languages(0);
};
