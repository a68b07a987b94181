#include "ui/ControlKeysS.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/WindowMode.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLookup.h"
#include "game/GameS.h"
#include "ui/GameNoteS.h"
#include "ui/UIScript.h"

namespace {

bool Flying() {
    GameS* game = GameS::Instance();
    return game && game->IsInGame && !game->IsPaused;
}

eng::Button* ButtonOf(const eng::Ref<eng::Object>& object) {
    return object ? object->Get<eng::Button>() : nullptr;
}

}  // namespace

void ControlKeysS::Start() {
    // A new game starts with the player's bindings, the sound on and no key awaited.
    eng::KeyBindings::SetListening(false);
    eng::KeyBindings::Load(eng::PreferenceStore::Instance());
    eng::AudioSource::SetMuted(false);
    if (eng::EventSystem* events = eng::EventSystem::Current()) {
        events->Focus().suspendWhile = Flying;
        // The Controls page reads the next key itself.
        events->Focus().holdWhile = [] { return eng::KeyBindings::Listening(); };
    }
}

void ControlKeysS::Update() {
    // The Controls page takes the keys while it waits for a new binding.
    if (eng::KeyBindings::Listening()) return;
    if (eng::kDesktopBuild && eng::KeyInput::Take(eng::Key::M)) ToggleMute();
    // Every pause key of the frame is taken, whether or not it can act now.
    bool pressed = false;
    while (eng::KeyBindings::Take(eng::Action::Pause)) pressed = true;
    pressed |= eng::KeyInput::Take(eng::Key::Space);
    GameS* game = GameS::Instance();
    UIScript* ui = UIScript::Instance();
    if (!pressed || !game || !ui || !game->IsInGame) return;
    if (!game->IsPaused) {
        PressIfOffered(ButtonOf(ui->ButtonMenu));
        return;
    }
    if (ui->PanelMenu) PressIfOffered(eng::UiLookup::FindButton(GetScene(), "btnGameContinue"));
}

bool ControlKeysS::PressIfOffered(eng::Button* button) {
    return eng::FocusNavigator::IsOffered(button, GetScene()) && button->Press();
}

void ControlKeysS::ToggleMute() {
    const bool muted = !eng::AudioSource::Muted();
    eng::AudioSource::SetMuted(muted);
    if (GameNoteS* note = GameNoteS::Of(GetScene()))
        note->Show(muted ? GameNoteS::Note::SoundOff : GameNoteS::Note::SoundOn);
}
