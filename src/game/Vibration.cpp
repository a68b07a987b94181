/*
 * Gates device vibration on a stored preference, read afresh for each request.
 */
#include "game/Vibration.h"

#include "engine/platform/Device.h"
#include "engine/prefs/PreferenceStore.h"

namespace Vibration {

bool IsOn() {
    // Any nonzero value counts as on.
    return eng::PreferenceStore::Instance().GetInt(kKey, 1) != 0;
}

void SetOn(bool on) {
    eng::PreferenceStore::Instance().SetInt(kKey, on ? 1 : 0);
}

void Give(int milliseconds) {
    // The preference is read only if the device can vibrate.
    if (eng::Device::CanVibrate() && IsOn()) eng::Device::Vibrate(milliseconds);
}

}  // namespace Vibration
