// The controls hint: when it shows, and its texts in every language of the interface.

#include "ui/ControlsHintS.h"

#include <algorithm>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "ui/LanguagePack.h"
#include "ui/UIScript.h"

using Languages = SettingsManager::Languages;

namespace {

eng::Text* TextOf(const eng::Ref<eng::Object>& o) {
    return o ? o->Get<eng::Text>() : nullptr;
}

// Pads count only as present or not: going from one to two keeps the texts, because BodyText has a
// single gamepad line for any number above 0.
bool SameDevices(const eng::InputDevices& a, const eng::InputDevices& b) {
    return a.keyboard == b.keyboard && a.mouse == b.mouse && a.touchScreen == b.touchScreen &&
           (a.pads > 0) == (b.pads > 0);
}

}  // namespace

std::string ControlsHintS::TitleText(Languages language) {
    return Pack(language).controlsHint.title;
}

std::string ControlsHintS::BodyText(Languages language, const eng::InputDevices& devices) {
    const ControlsHintTexts& t = Pack(language).controlsHint;
    std::string body;
    auto line = [&body](bool present, const char* text) {
        if (!present) return;
        // The break goes in front of every line but the first, so the body never ends in an empty
        // line that would make the card taller. Keyboard and gamepad alone give two lines with one
        // break.
        if (!body.empty()) body += "\n";
        body += text;
    };
    line(devices.keyboard, t.keyboard);
    line(devices.mouse, t.mouse);
    line(devices.touchScreen, t.touch);
    line(devices.pads > 0, t.gamepad);
    return body;
}

void ControlsHintS::Start() {
    _done = eng::PreferenceStore::Instance().GetInt(kDoneKey, 0) == 1;
    Show(false);
}

void ControlsHintS::Update() {
    if (_done) return;
    GameS* game = GameS::Instance();
    ShipControl* ship = ShipControl::Current();
    // Tested before the flying check, so steering dismisses the hint even if the game is paused by
    // now. With _done set, later frames return at the top and the preference is written once.
    if (ship && ship->HasSteered()) {
        _done = true;
        eng::PreferenceStore::Instance().SetInt(kDoneKey, 1);
        Show(false);
        return;
    }
    bool flying = game && game->IsInGame && !game->IsPaused && ship && !ship->IsDead();
    Show(flying);
    if (!flying) return;
    UIScript* ui = UIScript::Instance();
    const eng::InputDevices& devices = eng::KeyInput::Devices();
    // Reached only while flying, so a change of language or devices made while the hint is hidden
    // is picked up on the next flying frame.
    if (!_written || (ui && ui->Language() != _language) || !SameDevices(devices, _devices))
        WriteTexts(devices);
    else
        Fit();  // the fonts may have come since (a window's painter measures them)
}

void ControlsHintS::WriteTexts(const eng::InputDevices& devices) {
    UIScript* ui = UIScript::Instance();
    // Without a UIScript the texts are English, and Update then skips its language comparison, so
    // they are not rewritten each frame.
    _language = ui ? ui->Language() : Languages::English;
    _devices = devices;
    _written = true;
    if (eng::Text* title = TextOf(Title)) title->text = TitleText(_language);
    if (eng::Text* body = TextOf(Body)) body->text = BodyText(_language, devices);
    Fit();
}

void ControlsHintS::Fit() {
    // The card grows with the lines it has.
    eng::Text* body = TextOf(Body);
    auto* bodyRect = body ? Body->Get<eng::UiRect>() : nullptr;
    auto* cardRect = Card ? Card->Get<eng::UiRect>() : nullptr;
    if (!bodyRect || !cardRect) return;
    // The height depends on the width, at which long lines wrap, so the width is read first.
    float width = eng::UiRect::ReferenceRectOf(*Body).width;
    float height = body->PreferredSize(width).y;
    // Fit runs on every flying frame without new texts; an unchanged height leaves both rectangles
    // alone. The card is resized only together with the body.
    if (bodyRect->sizeDelta.y == height) return;
    bodyRect->sizeDelta.y = height;
    // A body 120 units high gives a card of 36 + 96 + 120 + 36 = 288.
    cardRect->sizeDelta.y = kPadding + kTitleHeight + height + kPadding;
}

void ControlsHintS::Show(bool on) {
    if (Card && Card->ActiveSelf() != on) Card->SetActive(on);
}
