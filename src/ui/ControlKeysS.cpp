#include "ui/ControlKeysS.h"

#include "engine/platform/KeyInput.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLookup.h"
#include "game/GameS.h"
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
    if (eng::EventSystem* events = eng::EventSystem::Current())
        events->Focus().suspendWhile = Flying;
}

void ControlKeysS::Update() {
    // Every pause key of the frame is taken, whether or not it can act now.
    bool pressed = false;
    pressed |= eng::KeyInput::Take(eng::Key::P);
    pressed |= eng::KeyInput::Take(eng::Key::Space);
    pressed |= eng::KeyInput::Take(eng::PadButton::Start);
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
